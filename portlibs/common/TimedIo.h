#pragma once
// Reads and writes that end within a time-out on any handle opened with FILE_FLAG_OVERLAPPED,
// whether or not its driver knows time-outs of its own.
#include <windows.h>

namespace portlib {

struct TransferLimit {
    DWORD timeoutMs;      // the whole transfer
    bool driverEnforced;  // the driver itself ends a transfer at timeoutMs (serial time-outs set)
};

// Moves up to `count` bytes and returns how many moved, also those of a pass that timed out,
// was cancelled or failed, as far as the driver reports them.
// With a driver-enforced limit one pass does it all; the wait for it is bounded too, a little
// past the time-out, in case the driver does not keep it. Otherwise passes repeat after short
// transfers until all bytes have moved, the time-out has passed or the handle fails, and a
// pass still running at the time-out is cancelled.
[[nodiscard]] int TimedWrite(HANDLE file, const BYTE* buffer, int count, TransferLimit limit) noexcept;
[[nodiscard]] int TimedRead(HANDLE file, BYTE* buffer, int count, TransferLimit limit) noexcept;

}  // namespace portlib
