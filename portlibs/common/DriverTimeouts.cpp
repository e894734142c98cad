#include "DriverTimeouts.h"

namespace portlib {

bool SetDriverTimeouts(HANDLE file, DWORD writeMs, DWORD readMs) noexcept {
    COMMTIMEOUTS timeouts{};
    if (readMs == 0) {
        timeouts.ReadIntervalTimeout = MAXDWORD;  // with both read totals 0: return at once
    } else {
        timeouts.ReadTotalTimeoutConstant = readMs;
    }
    // All write fields 0 would mean "never time out".
    timeouts.WriteTotalTimeoutConstant = writeMs == 0 ? 1 : writeMs;
    return ::SetCommTimeouts(file, &timeouts) != FALSE;
}

}  // namespace portlib
