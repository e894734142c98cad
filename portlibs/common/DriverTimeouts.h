#pragma once
// Time-outs kept by a serial-style driver itself (SetCommTimeouts).
#include <windows.h>

namespace portlib {

// A whole write ends after writeMs, a whole read after readMs with what came by then; a read
// time-out of 0 returns at once with what is already buffered. False when the driver refuses.
[[nodiscard]] bool SetDriverTimeouts(HANDLE file, DWORD writeMs, DWORD readMs) noexcept;

}  // namespace portlib
