/*
 * Global new and delete are replaced for the whole test binary by two switches. FailAllocation(n)
 * makes the nth allocation from then on throw std::bad_alloc, and TakeFailureHit reports whether
 * it did and disarms the countdown. WatchFrees makes delete keep freed blocks, filled with a
 * marker byte, in a fixed table. FreedBlocksUntouched then checks that no byte changed, releases
 * them and ends the watch.
 */
#include "HeapWatch.h"

#include <windows.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace heapwatch {
namespace {

constexpr unsigned char kFreedByte = 0xDD;
constexpr size_t kMaxKept = 8192;

std::atomic<int> g_failCountdown{0};
std::atomic<bool> g_failureHit{false};
std::atomic<bool> g_watching{false};

// Kept blocks: a fixed table, since the bookkeeping of delete must not allocate.
SRWLOCK g_keptLock = SRWLOCK_INIT;
void* g_kept[kMaxKept];
size_t g_keptCount = 0;

// The loop decrements the countdown atomically and keeps the value seen beforehand. With
// FailAllocation(3), the calls that see 3 and 2 succeed, the one that sees 1 throws, and the
// countdown then rests at 0. A zero size still gets a distinct block.
void* Allocate(size_t size) {
    int left = g_failCountdown.load();
    while (left > 0 && !g_failCountdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) {
        g_failureHit = true;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

// Up to 8192 blocks are kept, filled with 0xDD; any further frees really free. A later write into
// a kept block changes a marker byte.
void Free(void* block) noexcept {
    if (!block) return;
    if (g_watching) {
        ::AcquireSRWLockExclusive(&g_keptLock);
        if (g_keptCount < kMaxKept) {
            std::memset(block, kFreedByte, _msize(block));
            g_kept[g_keptCount++] = block;
            block = nullptr;
        }
        ::ReleaseSRWLockExclusive(&g_keptLock);
        if (!block) return;
    }
    std::free(block);
}

}  // namespace

void FailAllocation(int n) {
    g_failureHit = false;
    g_failCountdown = n;
}

bool TakeFailureHit() {
    g_failCountdown = 0;
    return g_failureHit.exchange(false);
}

void WatchFrees() { g_watching = true; }

// Watching stops first, so the frees done here go straight to std::free.
bool FreedBlocksUntouched() {
    g_watching = false;
    bool untouched = true;
    ::AcquireSRWLockExclusive(&g_keptLock);
    for (size_t i = 0; i < g_keptCount; ++i) {
        const auto* bytes = static_cast<const unsigned char*>(g_kept[i]);
        const size_t size = _msize(g_kept[i]);
        for (size_t b = 0; b < size; ++b) untouched = untouched && bytes[b] == kFreedByte;
        std::free(g_kept[i]);
    }
    g_keptCount = 0;
    ::ReleaseSRWLockExclusive(&g_keptLock);
    return untouched;
}

}  // namespace heapwatch

void* operator new(size_t size) { return heapwatch::Allocate(size); }
void* operator new[](size_t size) { return heapwatch::Allocate(size); }
void operator delete(void* block) noexcept { heapwatch::Free(block); }
void operator delete[](void* block) noexcept { heapwatch::Free(block); }
void operator delete(void* block, size_t) noexcept { heapwatch::Free(block); }
void operator delete[](void* block, size_t) noexcept { heapwatch::Free(block); }
