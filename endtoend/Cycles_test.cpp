// Leak checks over the serial cable: the service object must give back every handle it takes
// for an enable, and for a whole open-to-close life. Short runs: a leak of one handle per
// cycle shows as kCycles. bench/cycles_bench runs them long and prints the figures.
#include <gtest/gtest.h>

#include "CycleRun.h"
#include "DrawerCycles.h"
#include "PrinterFixture.h"

namespace endtoend {
namespace {

constexpr int kCycles = 25;
constexpr int kWarmUp = 10;  // lets lazily made pieces (COM, heaps, thread pools) settle first
// Wine opens and closes a handle or two of its own at any time.
constexpr DWORD kHandleSlack = 2;
constexpr SIZE_T kMemorySlack = 1024 * 1024;

void ExpectNoGrowth(const char* what, const std::function<bool()>& cycle) {
    figures::CycleRun run = figures::RunCycles(kWarmUp, kCycles, cycle);
    ASSERT_TRUE(run.Succeeded()) << what << ", cycle " << run.failedCycle;
    figures::PrintCycleRun(what, kCycles, run);
    // What Wine takes once on a loaded machine (a handle of its own, an exited thread's stack
    // freed late) is no leak: a leak grows again, by a cycle's share each cycle, in a second run.
    if (run.handlesAfter > run.handlesBefore + kHandleSlack || run.bytesAfter >= run.bytesBefore + kMemorySlack) {
        run = figures::RunCycles(0, kCycles, cycle);
        ASSERT_TRUE(run.Succeeded()) << what << ", second run, cycle " << run.failedCycle;
        figures::PrintCycleRun(what, kCycles, run);
    }
    EXPECT_LE(run.handlesAfter, run.handlesBefore + kHandleSlack) << what;
    EXPECT_LT(run.bytesAfter, run.bytesBefore + kMemorySlack) << what;
}

TEST_F(DrawerOnPrinter, EnableDisableCyclesGiveEverythingBack) {
    WriteDevice(kSerial, 1);
    OpenClaimEnable();
    ExpectNoGrowth("enable/disable", [this] { return EnableDisableCycle(drawer_); });
    EXPECT_EQ(drawer_.Updates(), std::vector<long>{});
}

TEST_F(DrawerOnPrinter, WholeLifeCyclesGiveEverythingBack) {
    WriteDevice(kSerial, 1);
    ExpectNoGrowth("open/claim/enable/release/close", [this] { return WholeLifeCycle(drawer_, kDeviceName); });
}

}  // namespace
}  // namespace endtoend
