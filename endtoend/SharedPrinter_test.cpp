// Two drawers on one printer: PrinterSim's drawer 1 (pin 2) and drawer 2 (pin 5) hang on the
// same kick connector, so two device keys name the same serial port, each with a service
// object of its own. Whatever one of them does to its end of the port, the other keeps it.
#include <gtest/gtest.h>

#include <sstream>

#include "OposCodes.h"
#include "PrinterFixture.h"

using namespace tilbox;
using Updates = std::vector<long>;

namespace endtoend {
namespace {

// What the other drawers' control objects do before drawer 2 is kicked.
enum class Neighbour { Disabled, ClosedWhileEnabled, ThirdOpenedNeverEnabledClosed, ThirdEnabledThenClosed };

std::ostream& operator<<(std::ostream& out, Neighbour neighbour) {
    switch (neighbour) {
    case Neighbour::Disabled: return out << "Disabled";
    case Neighbour::ClosedWhileEnabled: return out << "ClosedWhileEnabled";
    case Neighbour::ThirdOpenedNeverEnabledClosed: return out << "ThirdOpenedNeverEnabledClosed";
    case Neighbour::ThirdEnabledThenClosed: return out << "ThirdEnabledThenClosed";
    }
    return out;
}

class TwoDrawersOnOnePrinter : public DrawerOnPrinter, public ::testing::WithParamInterface<Neighbour> {
protected:
    // Drawer 1 is the fixture's device (pin 2), drawer 2 a second key on pin 5, the third key
    // a drawer 1 that is only opened and closed. OpenStatusPhase 0 against a printer wired
    // that way: a port that answers nothing reads as an open drawer.
    void SetUp() override {
        DrawerOnPrinter::SetUp();
        ASSERT_EQ(Printer("wiring open-reads-0"), "OK wiring open-reads-0");
        WriteDevice(kSerial, 0);
        WriteTilboxDevice(secondKey_, kSerial, 0);
        secondKey_.SetDword("ConnectorPinNo", 5);
        WriteTilboxDevice(thirdKey_, kSerial, 0);
    }

    testsupport::DeviceKey secondKey_{"EndToEndDrawer2"};
    testsupport::DeviceKey thirdKey_{"EndToEndNeverEnabled"};
    DrawerControl second_;
    DrawerControl third_;
};

TEST_P(TwoDrawersOnOnePrinter, TheSecondKeepsItsPortWhateverTheOthersDo) {
    OpenClaimEnable();
    ASSERT_EQ(second_.Open(secondKey_.Name()), OPOS_SUCCESS);
    ASSERT_EQ(second_.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(second_.SetEnabled(true), OPOS_SUCCESS);
    ASSERT_TRUE(WaitForRequests(4));

    switch (GetParam()) {
    case Neighbour::Disabled:
        ASSERT_EQ(drawer_.SetEnabled(false), OPOS_SUCCESS);
        break;
    case Neighbour::ClosedWhileEnabled:
        ASSERT_EQ(drawer_.Close(), OPOS_SUCCESS);
        break;
    case Neighbour::ThirdOpenedNeverEnabledClosed:
        ASSERT_EQ(third_.Open(thirdKey_.Name()), OPOS_SUCCESS);
        ASSERT_EQ(third_.Close(), OPOS_SUCCESS);
        break;
    case Neighbour::ThirdEnabledThenClosed:
        // The close disables (closing its open) and then closes once more by the book.
        ASSERT_EQ(third_.Open(thirdKey_.Name()), OPOS_SUCCESS);
        ASSERT_EQ(third_.SetEnabled(true), OPOS_SUCCESS);
        ASSERT_EQ(third_.Close(), OPOS_SUCCESS);
        break;
    }
    (void)TakeRequests();
    ASSERT_TRUE(WaitForRequests(4));  // queries after the neighbour let go of its port
    EXPECT_EQ(second_.Updates(), Updates{}) << "drawer 2 read as open: its port stopped answering";

    // Drawer 1's object, when still enabled, sees the one sense line move too.
    const bool firstEnabled =
        GetParam() == Neighbour::ThirdOpenedNeverEnabledClosed || GetParam() == Neighbour::ThirdEnabledThenClosed;
    EXPECT_EQ(second_.OpenDrawer(), OPOS_SUCCESS);
    EXPECT_EQ(PrinterEvent("pulse"), "EVENT pulse pin=5 ms=448 drawer=2 open");
    ASSERT_TRUE(second_.WaitForUpdates(1));
    EXPECT_EQ(second_.Updates(), Updates{CASH_SUE_DRAWEROPEN});
    if (firstEnabled) {
        ASSERT_TRUE(drawer_.WaitForUpdates(1)) << ::testing::PrintToString(drawer_.Updates());
    }

    ASSERT_EQ(Printer("close 2"), "OK drawer 2 closed");
    ASSERT_TRUE(second_.WaitForUpdates(2));
    EXPECT_EQ(second_.Updates(), (Updates{CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED}));
    if (firstEnabled) {
        ASSERT_TRUE(drawer_.WaitForUpdates(2)) << ::testing::PrintToString(drawer_.Updates());
        EXPECT_EQ(drawer_.Updates(), (Updates{CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED}));
    }
    EXPECT_EQ(second_.Close(), OPOS_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, TwoDrawersOnOnePrinter,
                         ::testing::Values(Neighbour::Disabled, Neighbour::ClosedWhileEnabled,
                                           Neighbour::ThirdOpenedNeverEnabledClosed, Neighbour::ThirdEnabledThenClosed),
                         [](const auto& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

// An enable that the port refuses (its option call fails) takes back only the open it made:
// the drawer already enabled on that port keeps reading and kicking.
TEST_F(TwoDrawersOnOnePrinter, RefusedEnableOfTheOtherLeavesThePortOpen) {
    ASSERT_EQ(second_.Open(secondKey_.Name()), OPOS_SUCCESS);
    ASSERT_EQ(second_.SetEnabled(true), OPOS_SUCCESS);
    key_.SetDword("BaudRate", 0);  // CommApi refuses a speed of 0
    ASSERT_EQ(drawer_.Open(kDeviceName), OPOS_SUCCESS);
    ASSERT_EQ(drawer_.SetEnabled(true), OPOS_E_ILLEGAL) << "the option call was not refused";
    (void)TakeRequests();
    ASSERT_TRUE(WaitForRequests(4));
    EXPECT_EQ(second_.Updates(), Updates{}) << "drawer 2 read as open: its port stopped answering";
    EXPECT_EQ(second_.OpenDrawer(), OPOS_SUCCESS);
    EXPECT_EQ(PrinterEvent("pulse"), "EVENT pulse pin=5 ms=448 drawer=2 open");
    ASSERT_TRUE(second_.WaitForUpdates(1));
    EXPECT_EQ(second_.Updates(), Updates{CASH_SUE_DRAWEROPEN});
}

}  // namespace
}  // namespace endtoend
