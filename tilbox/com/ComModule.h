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

// DllCanUnloadNow's answer: S_OK once no object lives and no LockServer(TRUE) is outstanding.
HRESULT CanUnloadNow() noexcept;

// One module lock for as long as it lives. An object declares it before everything else, so
// it goes last: the module stays loaded until the object's threads have ended.
class ModuleLock {
public:
    ModuleLock() noexcept { LockModule(); }
    ~ModuleLock() { UnlockModule(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
};

// Counts one service object in InstanceCount for as long as it lives.
class CountedInstance {
public:
    CountedInstance() noexcept { InstanceAdded(); }
    ~CountedInstance() { InstanceRemoved(); }
    CountedInstance(const CountedInstance&) = delete;
    CountedInstance& operator=(const CountedInstance&) = delete;
};

HINSTANCE ModuleInstance() noexcept;

}  // namespace tilbox::com
