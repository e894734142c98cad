#pragma once
// Process-wide state of the COM server: the module lock count that DllCanUnloadNow reads,
// and the number of live service objects.
#include <windows.h>

namespace tilbox::com {

void LockModule() noexcept;
void UnlockModule() noexcept;
LONG ModuleLockCount() noexcept;

// Service objects between their final construct and final release.
void InstanceAdded() noexcept;
void InstanceRemoved() noexcept;
LONG InstanceCount() noexcept;

HINSTANCE ModuleInstance() noexcept;

}  // namespace tilbox::com
