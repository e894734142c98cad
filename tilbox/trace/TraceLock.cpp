#include "TraceLock.h"

#include <windows.h>

namespace tilbox {
namespace {

// Created on first use, so a line written during static construction finds it; never
// deleted (trivial destructor), so a line written during static destruction still does.
struct ProcessLock {
    ProcessLock() noexcept { ::InitializeCriticalSection(&section); }
    CRITICAL_SECTION section;
};

CRITICAL_SECTION& TraceLock() noexcept {
    static ProcessLock lock;
    return lock.section;
}

}  // namespace

TraceLockGuard::TraceLockGuard() noexcept { ::EnterCriticalSection(&TraceLock()); }

TraceLockGuard::~TraceLockGuard() { ::LeaveCriticalSection(&TraceLock()); }

}  // namespace tilbox
