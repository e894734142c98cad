#pragma once
// The open ports of one library by index 1..kMaxPortIndex. Each index has a lock of its own,
// held for the whole of a call on it: a close waits for a transfer running on that port (and
// so never frees a handle in use), and a slow port never holds up another.
// Opens of an index are counted: two drawers on one printer share its port, and the close of
// one of them must not pull the port from under the other.
#include <windows.h>

#include <type_traits>

#include "PortName.h"
#include "unique_resource.h"

namespace portlib {

// What a port keeps until the library's option call sets its own.
constexpr DWORD kDefaultWriteTimeoutMs = 3000;
constexpr DWORD kDefaultReadTimeoutMs = 1000;

struct OpenDevice {
    unique_file file;  // opened with FILE_FLAG_OVERLAPPED
    DWORD writeTimeoutMs = kDefaultWriteTimeoutMs;
    DWORD readTimeoutMs = kDefaultReadTimeoutMs;
    bool driverTimeouts = false;  // the driver keeps both time-outs itself
};

class PortTable {
public:
    // Opens the device of an index; a result without a file when there is none or it fails.
    using Opener = OpenDevice (*)(int index) noexcept;

    // True when the index is open afterwards, with one more user. An index already open is
    // left as it is, handle and settings, so a second open cannot lose the port.
    [[nodiscard]] bool Open(int index, Opener open) noexcept;
    // True when the index was open: drops one user, and the handle with the last one. Any other
    // index, out of range too, is left alone.
    bool Close(int index) noexcept;
    // Bytes moved within the port's time-out; 0 for a bad index, a port not open, a null
    // buffer or a count below 1. A write first drops input that nobody has read.
    [[nodiscard]] int Write(int index, const BYTE* buffer, int count) noexcept;
    [[nodiscard]] int Read(int index, BYTE* buffer, int count) noexcept;

    // Runs configure(OpenDevice&) -> bool on an open index under its lock; false when the
    // index is not open.
    template <typename F>
    [[nodiscard]] bool Configure(int index, F&& configure) noexcept {
        static_assert(std::is_nothrow_invocable_r_v<bool, F, OpenDevice&>);
        Slot* slot = SlotFor(index);
        if (!slot) return false;
        SlotLock hold(*slot);
        return slot->device.file && configure(slot->device);
    }

private:
    struct Slot {
        SRWLOCK lock = SRWLOCK_INIT;
        OpenDevice device;
        int users = 0;  // opens not yet closed; the handle goes with the last close
    };
    class SlotLock {
    public:
        explicit SlotLock(Slot& slot) noexcept : lock_(slot.lock) { ::AcquireSRWLockExclusive(&lock_); }
        ~SlotLock() { ::ReleaseSRWLockExclusive(&lock_); }
        SlotLock(const SlotLock&) = delete;
        SlotLock& operator=(const SlotLock&) = delete;

    private:
        SRWLOCK& lock_;
    };

    Slot* SlotFor(int index) noexcept;

    Slot slots_[kMaxPortIndex];
};

}  // namespace portlib
