// The tester's typical road through the real chain: Vantrel's handlers, our cash-drawer control
// object, the registered Tilbox, CommApi and a virtual serial cable to PrinterSim, which opens
// and closes the drawer. The log list must read exactly as an operator would see it.
#include <ole2.h>

#include <optional>
#include <string>
#include <vector>

#include "DeviceSetup.h"
#include "FormFixture.h"
#include "SimulatorControl.h"
#include "TestSupport.h"

namespace endtoend {
namespace {

using Lines = std::vector<std::string>;
constexpr char kOposTree[] = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\";

class VantrelRoad : public vantrel::testing::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_EQ(printer_.Connect(), "");
        // A printer as it comes out of the box, with both drawers shut.
        ASSERT_EQ(printer_.ControlAll({"plug", "garbage off", "delay 0", "offline off", "close 1", "close 2",
                                       "wiring open-reads-1"}),
                  "");
        key_.emplace("Drawer1");
        WriteTilboxDevice(*key_, kSerial, 1);
        CreateForm(kOposTree);
        Click("btnInitCD");
        ASSERT_TRUE(boxes_.empty()) << boxes_.front().text;
        ASSERT_NE(form_->ControlByTag(0), nullptr);
    }
    void TearDown() override {
        form_.reset();  // the control object closes what is still open before the key goes
        key_.reset();
        FormTest::TearDown();
    }

    printersim::SimulatorControl printer_;
    std::optional<testsupport::DeviceKey> key_;
};

TEST_F(VantrelRoad, OpenClaimEnableKickCloseAtThePrinterReleaseCloseQuery) {
    Select("cbCashDrawer", "Drawer1");
    Click("btnOpenCD");
    Click("btnClaimCD");
    Click("chEnableCD");
    EXPECT_EQ(Text("pnlDrawerStatus"), "Drawer is Closed");
    Click("btnOpenDrawer");
    EXPECT_EQ(WaitForText("pnlDrawerStatus", "Drawer is Opend"), "Drawer is Opend") << "by the status update event";
    ASSERT_EQ(printer_.Control("close 1").rfind("OK", 0), 0u);
    EXPECT_EQ(WaitForText("pnlDrawerStatus", "Drawer is Closed"), "Drawer is Closed");
    Click("btnReleaseCD");
    Click("btnCloseCD");
    Click("btnQStateCD");
    EXPECT_EQ(Log(), vantrel::testing::kTypicalRoadLog);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(Text("chEnableCD"), "Click to Enable");
}

TEST_F(VantrelRoad, FailuresOnTheRealControl) {
    Click("btnOpenDrawer");  // before Open
    Click("btnClaimCD");     // before Open
    Click("btnOpenCD");      // no device selected
    // A device whose key went after start-up.
    ::SendMessageA(Ctl("cbCashDrawer"), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Nowhere"));
    Select("cbCashDrawer", "Nowhere");
    Click("btnOpenCD");
    Click("btnQStateCD");
    EXPECT_EQ(Log(), (Lines{"OpenDrawer Result = #101", "Cash Drawer: CLAIM = OPOS_E_CLOSED",
                            "Cash Drawer: OPEN() = OPOS_E_NOEXIST", "Cash Drawer: OPEN(Nowhere) = OPOS_E_NOEXIST",
                            "Cash Drawer.State = OPOS_S_CLOSED"}));
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace endtoend
