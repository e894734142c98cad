/*
 * Keeps the two process-wide counters behind interlocked operations, since COM may call in from
 * any thread. A compare-exchange of 0 with 0 reads a counter atomically without changing it.
 * CanUnloadNow looks only at the lock count, which each live object also raises through its
 * ModuleLock member.
 */
#include "ComModule.h"

#include "this_module.h"

namespace tilbox::com {
namespace {
// COM may ask DllCanUnloadNow and the class factory from any thread.
volatile LONG g_lockCount = 0;
volatile LONG g_instanceCount = 0;
}  // namespace

void LockModule() noexcept { ::InterlockedIncrement(&g_lockCount); }
void UnlockModule() noexcept { ::InterlockedDecrement(&g_lockCount); }
LONG ModuleLockCount() noexcept { return ::InterlockedCompareExchange(&g_lockCount, 0, 0); }

void InstanceAdded() noexcept { ::InterlockedIncrement(&g_instanceCount); }
void InstanceRemoved() noexcept { ::InterlockedDecrement(&g_instanceCount); }
LONG InstanceCount() noexcept { return ::InterlockedCompareExchange(&g_instanceCount, 0, 0); }

HRESULT CanUnloadNow() noexcept { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

HINSTANCE ModuleInstance() noexcept { return ThisModule(); }

}  // namespace tilbox::com
