#pragma once
// The test binary's own operator new and delete: an allocation that fails on request, and
// freed blocks that are filled and kept, so a write into an object after its delete shows.
#include <cstddef>

namespace heapwatch {

// The n-th allocation from now on (1: the next one) throws std::bad_alloc; 0 disarms.
void FailAllocation(int n);
// True once the armed allocation has failed; disarms.
bool TakeFailureHit();

// From now on freed blocks are filled with a pattern and kept instead of being freed.
void WatchFrees();
// Stops watching and frees the kept blocks; false when a kept block was written after its delete.
bool FreedBlocksUntouched();

}  // namespace heapwatch
