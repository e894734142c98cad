#include "PortLock.h"

#include <windows.h>

#include <mutex>

namespace tilbox {
namespace {

// Guards the creation and destruction of the lock itself.
std::mutex& LifetimeMutex() {
    static std::mutex mutex;
    return mutex;
}

int g_users = 0;
// Storage of its own: creating the first service object allocates nothing for the lock.
CRITICAL_SECTION g_lockStorage;
CRITICAL_SECTION* g_lock = nullptr;

}  // namespace

void PortLock::AddUser() noexcept {
    std::lock_guard<std::mutex> guard(LifetimeMutex());
    if (g_users++ == 0) {
        ::InitializeCriticalSection(&g_lockStorage);
        g_lock = &g_lockStorage;
    }
}

void PortLock::RemoveUser() noexcept {
    std::lock_guard<std::mutex> guard(LifetimeMutex());
    if (g_users > 0 && --g_users == 0) {
        ::DeleteCriticalSection(g_lock);
        g_lock = nullptr;
    }
}

bool PortLock::Exists() noexcept {
    std::lock_guard<std::mutex> guard(LifetimeMutex());
    return g_lock != nullptr;
}

// Only service objects take the lock, and each holds a user count while it lives.
PortLock::Hold::Hold() noexcept { ::EnterCriticalSection(g_lock); }
PortLock::Hold::~Hold() { ::LeaveCriticalSection(g_lock); }

}  // namespace tilbox
