#pragma once
// A cycle run many times between two readings of the process figures: what a leak check
// asserts on and what the cycle benchmark prints.
#include <windows.h>

#include <functional>

namespace figures {

struct CycleRun {
    int failedCycle = -1;  // the first cycle that did not succeed (warm-up ones negative: -2 - i)
    DWORD handlesBefore = 0, handlesAfter = 0;
    SIZE_T bytesBefore = 0, bytesAfter = 0;
    bool Succeeded() const { return failedCycle == -1; }
};

// Runs cycle warmUp times (lazily made pieces such as COM, heaps and thread pools settle),
// then count times between two readings. Stops at the first cycle that returns false.
CycleRun RunCycles(int warmUp, int count, const std::function<bool()>& cycle);
// "1000 enable/disable cycles: handles 45 -> 45, private bytes 6400 -> 8400 KiB"
void PrintCycleRun(const char* what, int count, const CycleRun& run);

}  // namespace figures
