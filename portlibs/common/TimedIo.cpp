#include "TimedIo.h"

#include <algorithm>

#include "unique_resource.h"

namespace portlib {
namespace {

// How long past its time-out a driver may take to end a transfer itself before it is cancelled.
// Cancelling first could drop bytes the driver has taken in but not yet reported.
constexpr DWORD kDriverGraceMs = 200;
// Pause before another pass when one moved nothing, so a device that answers "nothing yet" at
// once is not polled in a busy loop.
constexpr DWORD kIdlePassPauseMs = 10;

enum class Direction { kRead, kWrite };

struct PassResult {
    DWORD moved;
    bool ended;  // failed or cancelled: no further pass
};

PassResult RunPass(HANDLE file, Direction direction, BYTE* data, DWORD count, DWORD waitMs,
                   HANDLE event) noexcept {
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    const BOOL started = direction == Direction::kRead
                             ? ::ReadFile(file, data, count, nullptr, &overlapped)
                             : ::WriteFile(file, data, count, nullptr, &overlapped);
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return {0, true};

    bool cancelled = false;
    if (::WaitForSingleObject(event, waitMs) != WAIT_OBJECT_0) {
        ::CancelIo(file);
        cancelled = true;
    }
    // Waits for the cancel to land, so `overlapped` outlives the transfer.
    DWORD moved = 0;
    const BOOL completed = ::GetOverlappedResult(file, &overlapped, &moved, TRUE);
    return {std::min(moved, count), cancelled || !completed};
}

int Transfer(HANDLE file, Direction direction, BYTE* data, int count, TransferLimit limit) noexcept {
    if (count <= 0) return 0;
    unique_handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return 0;
    const DWORD total = static_cast<DWORD>(count);
    // No wait below may become INFINITE.
    const DWORD timeoutMs = std::min<DWORD>(limit.timeoutMs, INFINITE - 1 - kDriverGraceMs);

    if (limit.driverEnforced) {
        return static_cast<int>(
            RunPass(file, direction, data, total, timeoutMs + kDriverGraceMs, event.get()).moved);
    }

    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    DWORD done = 0;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        const PassResult pass = RunPass(file, direction, data + done, total - done, left, event.get());
        done += pass.moved;
        if (pass.ended || done == total || ::GetTickCount64() >= deadline) break;
        if (pass.moved == 0) ::Sleep(kIdlePassPauseMs);
    }
    return static_cast<int>(done);
}

}  // namespace

int TimedWrite(HANDLE file, const BYTE* buffer, int count, TransferLimit limit) noexcept {
    // WriteFile only reads the buffer; one transfer routine serves both directions.
    return Transfer(file, Direction::kWrite, const_cast<BYTE*>(buffer), count, limit);
}

int TimedRead(HANDLE file, BYTE* buffer, int count, TransferLimit limit) noexcept {
    return Transfer(file, Direction::kRead, buffer, count, limit);
}

}  // namespace portlib
