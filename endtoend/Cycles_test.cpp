// Long runs over the serial cable: the service object must give back every handle and all
// memory it takes for an enable, and for a whole open-to-close life.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "OposNumbers.h"
#include "PrinterFixture.h"
#include "ProcessFigures.h"

using namespace opos;

namespace endtoend {
namespace {

constexpr int kCycles = 1000;
constexpr int kWarmUp = 20;  // lets lazily made pieces (COM, heaps, thread pools) settle first
// Wine opens and closes a handle or two of its own at any time; a leak of one per cycle
// would show as a thousand.
constexpr DWORD kHandleSlack = 2;
constexpr SIZE_T kMemorySlack = 1024 * 1024;

// Runs one cycle kWarmUp times, then kCycles times between two readings of the figures.
void ExpectNoGrowth(const char* what, const std::function<bool()>& cycle) {
    for (int i = 0; i < kWarmUp; ++i) ASSERT_TRUE(cycle()) << what << ", warm-up " << i;
    const DWORD handlesBefore = figures::Handles();
    const SIZE_T bytesBefore = figures::PrivateBytes();
    for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(cycle()) << what << ", cycle " << i;
    const DWORD handlesAfter = figures::Handles();
    const SIZE_T bytesAfter = figures::PrivateBytes();
    std::printf("%d %s cycles: handles %lu -> %lu, private bytes %lu -> %lu KiB\n", kCycles, what,
                static_cast<unsigned long>(handlesBefore), static_cast<unsigned long>(handlesAfter),
                static_cast<unsigned long>(bytesBefore / 1024), static_cast<unsigned long>(bytesAfter / 1024));
    EXPECT_LE(handlesAfter, handlesBefore + kHandleSlack);
    EXPECT_LT(bytesAfter, bytesBefore + kMemorySlack);
}

TEST_F(DrawerOnPrinter, EnableDisableCyclesGiveEverythingBack) {
    WriteDevice(kSerial, 1);
    OpenClaimEnable();
    ExpectNoGrowth("enable/disable", [this] {
        return drawer_.SetEnabled(false) == OPOS_SUCCESS && drawer_.SetEnabled(true) == OPOS_SUCCESS;
    });
    EXPECT_EQ(drawer_.Updates(), std::vector<long>{});
}

TEST_F(DrawerOnPrinter, WholeLifeCyclesGiveEverythingBack) {
    WriteDevice(kSerial, 1);
    ExpectNoGrowth("open/claim/enable/release/close", [this] {
        return drawer_.Open(kDeviceName) == OPOS_SUCCESS && drawer_.Claim(1000) == OPOS_SUCCESS &&
               drawer_.SetEnabled(true) == OPOS_SUCCESS && drawer_.Release() == OPOS_SUCCESS &&
               drawer_.Close() == OPOS_SUCCESS;
    });
}

}  // namespace
}  // namespace endtoend
