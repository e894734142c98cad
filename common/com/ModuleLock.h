#pragma once
// The lock count of an in-process server (live objects plus LockServer calls) that
// DllCanUnloadNow reads, and the module's own handle and path. Each DLL links its own copy.
#include <windows.h>

#include <string>

namespace com {

void LockModule() noexcept;
void UnlockModule() noexcept;
LONG ModuleLockCount() noexcept;

HINSTANCE ModuleInstance() noexcept;
// The full path of the DLL, "" when the system cannot tell it.
std::wstring ModulePath();

}  // namespace com
