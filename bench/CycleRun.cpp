/*
 * Runs a caller's cycle a number of warm-up times, then a counted number of times between two
 * readings of handles and private bytes, and prints the outcome. A failing cycle ends the run
 * early.
 */
#include "CycleRun.h"

#include <cstdio>

#include "ProcessFigures.h"

namespace figures {

CycleRun RunCycles(int warmUp, int count, const std::function<bool()>& cycle) {
    CycleRun run;
    for (int i = 0; i < warmUp; ++i) {
        if (!cycle()) {
            // Warm-up failures are stored as -2 - i so they stay negative but never equal -1, the
            // success mark: warm-up cycle 0 gives -2, cycle 3 gives -5.
            run.failedCycle = -2 - i;
            return run;
        }
    }
    run.handlesBefore = Handles();
    run.bytesBefore = PrivateBytes();
    for (int i = 0; i < count; ++i) {
        if (!cycle()) {
            run.failedCycle = i;
            return run;
        }
    }
    run.handlesAfter = Handles();
    run.bytesAfter = PrivateBytes();
    return run;
}

void PrintCycleRun(const char* what, int count, const CycleRun& run) {
    if (!run.Succeeded()) {
        std::printf("%s: cycle %d failed\n", what, run.failedCycle);
        return;
    }
    std::printf("%d %s cycles: handles %lu -> %lu, private bytes %lu -> %lu KiB\n", count, what,
                static_cast<unsigned long>(run.handlesBefore), static_cast<unsigned long>(run.handlesAfter),
                static_cast<unsigned long>(run.bytesBefore / 1024), static_cast<unsigned long>(run.bytesAfter / 1024));
}

}  // namespace figures
