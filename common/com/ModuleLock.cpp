/*
 * Keeps the module's lock count with interlocked operations, so any thread may change or read it,
 * and finds the module's own handle and file path.
 */
#include "ModuleLock.h"

#include "this_module.h"

namespace com {
namespace {
// COM may ask DllCanUnloadNow and the class factory from any thread.
volatile LONG g_lockCount = 0;
}  // namespace

void LockModule() noexcept { ::InterlockedIncrement(&g_lockCount); }
void UnlockModule() noexcept { ::InterlockedDecrement(&g_lockCount); }
// Compare-exchange of 0 with 0 never changes the count and returns its current value, which makes
// it an atomic read.
LONG ModuleLockCount() noexcept { return ::InterlockedCompareExchange(&g_lockCount, 0, 0); }

HINSTANCE ModuleInstance() noexcept { return ThisModule(); }

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(ModuleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A result equal to the buffer size means the path was cut short. For example, 260 of 260
        // characters doubles the buffer to 520 and asks again.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace com
