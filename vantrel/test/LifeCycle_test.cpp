// The life-cycle handlers and the cash drawer page on the real window, with a control object
// of the test's own behind the generic cash drawer's class identifier.
#include "FakeDrawer.h"
#include "FormFixture.h"
#include "OleError.h"

#include <optional>

namespace vantrel::testing {
namespace {

using Lines = std::vector<std::string>;

// Registers the fake drawer class for each test, between OLE start-up and shutdown, and lists two
// cash drawers in the test's OPOS key.
class LifeCycle : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The class object can only be registered once OleInitialize has run in FormTest::SetUp,
        // which is why drawers_ is an optional built here.
        drawers_.emplace();  // COM is ready now
        ASSERT_EQ(drawers_->Registered(), S_OK);
        AddDevice("CashDrawer", "Drawer1");
        AddDevice("CashDrawer", "Nowhere");  // listed, but the control knows no such device
    }
    void TearDown() override {
        // Order matters: the form releases its drawer, then the registration is revoked, then the
        // base class removes the keys and shuts OLE down.
        form_.reset();
        drawers_.reset();
        FormTest::TearDown();
    }
    void Initialise() {
        CreateForm();
        Click("btnInitCD");
        // Tag 0 is the cash-drawer page; both checks make sure the form made its control object
        // from the fake class.
        ASSERT_NE(form_->ControlByTag(0), nullptr);
        ASSERT_NE(drawers_->Last(), nullptr);
    }
    // Only valid after Initialise; before that Last() is null.
    FakeDrawer& Drawer() { return *drawers_->Last(); }

    std::optional<FakeDrawerClass> drawers_;
};

TEST_F(LifeCycle, InisializeLocksOnlyItsOwnPage) {
    Initialise();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(Log().empty()) << "Inisialize writes no line";
    for (const char* locked : {"btnInitCD", "cbCashDrawerSys", "lblSys1"}) EXPECT_FALSE(Enabled(locked)) << locked;
    for (const char* usable : {"cbCashDrawer", "lblDevice1", "btnOpenCD", "edTOCD", "btnClaimCD", "chEnableCD",
                               "btnReleaseCD", "btnCloseCD", "btnQStateCD", "btnOpenDrawer", "btnDrawerStatus",
                               "pnlDrawerStatus", "gbCashDrawer", "ListBox1", "btnClearList"})
        EXPECT_TRUE(Enabled(usable)) << usable;
    // The other pages are as start-up left them.
    for (const char* setup : {"btnInitMSR", "cbMSRSys", "Button1", "btnInitScan"}) EXPECT_TRUE(Enabled(setup)) << setup;
    // Device buttons of the other pages stay disabled because their own Inisialize was never
    // pressed.
    for (const char* device : {"btnOpenMSR", "chEnableScan", "btnPrintTest", "edTOLD"}) EXPECT_FALSE(Enabled(device)) << device;
    // One sink means the form advised the fake's connection point exactly once.
    EXPECT_EQ(Drawer().SinkCount(), 1u) << "the status-update event is hooked";
    EXPECT_EQ(form_->ControlByTag(0)->Type().name, std::string("TOPOSCashDrawer"));
}

TEST_F(LifeCycle, HandlersOfAnUninitialisedPageDoNothing) {
    CreateForm();
    for (const char* button : {"btnOpenCD", "btnClaimCD", "chEnableCD", "btnReleaseCD", "btnCloseCD", "btnQStateCD",
                               "btnOpenDrawer", "btnDrawerStatus"}) {
        ::EnableWindow(Ctl(button), TRUE);  // as if a click got through
        Click(button);
    }
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(boxes_.empty());
    // No object was made, so none of the handlers reached the control.
    EXPECT_EQ(drawers_->Last(), nullptr);
}

TEST_F(LifeCycle, TypicalRoad) {
    Initialise();
    Select("cbCashDrawer", "Drawer1");
    Click("btnOpenCD");
    Click("btnClaimCD");
    Click("chEnableCD");
    EXPECT_TRUE(form_->IsDown("chEnableCD"));
    EXPECT_EQ(Text("chEnableCD"), "Click to Disable");
    EXPECT_EQ(form_->FontColor("chEnableCD"), RGB(0, 128, 0));
    EXPECT_EQ(Text("pnlDrawerStatus"), "Drawer is Closed");
    Click("btnOpenDrawer");
    // The panel is checked without pumping messages, so the event's effect must be in place when
    // the call returns.
    Drawer().FireStatusUpdate(1);
    EXPECT_EQ(Text("pnlDrawerStatus"), "Drawer is Opend");
    Drawer().FireStatusUpdate(0);
    EXPECT_EQ(Text("pnlDrawerStatus"), "Drawer is Closed");
    Click("btnReleaseCD");
    EXPECT_FALSE(form_->IsDown("chEnableCD"));
    EXPECT_EQ(Text("chEnableCD"), "Click to Enable");
    EXPECT_EQ(form_->FontColor("chEnableCD"), RGB(255, 0, 0));
    Click("btnCloseCD");
    Click("btnQStateCD");
    EXPECT_EQ(Log(), kTypicalRoadLog);
    // LB_ERR from LB_GETCURSEL means no line is selected.
    EXPECT_EQ(::SendMessageA(Ctl("ListBox1"), LB_GETCURSEL, 0, 0), LB_ERR) << "appending selects nothing";
    // Open is followed by a CapStatus read; enabling sets DeviceEnabled and then reads ResultCode,
    // CapStatus and DrawerOpened before OpenDrawer.
    EXPECT_EQ(Drawer().calls, (Lines{"Open", "CapStatus", "Claim", "DeviceEnabled", "ResultCode", "CapStatus",
                                            "DrawerOpened", "OpenDrawer", "Release", "Close", "State"}));
    EXPECT_TRUE(boxes_.empty());
}

// Pixels of each colour in the Enable button as the window draws it.
struct CaptionPixels {
    int red = 0, green = 0;
};

// Makes the form draw the button into a memory DC backed by a 32-bit DIB the size of the button's
// client area, then counts exact caption colours.
CaptionPixels DrawnCaption(HWND form, HWND button) {
    RECT box{};
    ::GetClientRect(button, &box);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = box.right;
    // A negative height makes rows run top-down, so pixel (x, y) is bits[y * width + x].
    info.bmiHeader.biHeight = -box.bottom;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // Fields in order: CtlType, CtlID, itemID, itemAction, itemState, hwndItem, hDC, rcItem,
    // itemData.
    DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(::GetDlgCtrlID(button)), 0, ODA_DRAWENTIRE,
                        ::IsWindowEnabled(button) ? 0u : static_cast<UINT>(ODS_DISABLED), button, dc, box, 0};
    ::SendMessageA(form, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    CaptionPixels pixels;
    const auto* pixel = static_cast<const DWORD*>(bits);
    // At 32 bits per pixel each row is exactly width * 4 bytes, so the pixels are contiguous and
    // need no stride.
    for (LONG i = 0; i < box.right * box.bottom; ++i) {
        // The mask drops the top byte, leaving only the colour.
        pixels.red += (pixel[i] & 0xFFFFFF) == 0xFF0000;    // BGRA: red 255
        pixels.green += (pixel[i] & 0xFFFFFF) == 0x008000;  // green 128
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

TEST_F(LifeCycle, TheEnableCaptionIsDrawnRedThenGreen) {
    Initialise();
    CaptionPixels up = DrawnCaption(form_->Handle(), Ctl("chEnableCD"));
    EXPECT_GT(up.red, 10);
    EXPECT_EQ(up.green, 0);
    Click("chEnableCD");
    CaptionPixels down = DrawnCaption(form_->Handle(), Ctl("chEnableCD"));
    EXPECT_GT(down.green, 10);
    EXPECT_EQ(down.red, 0);
    // Each Enable button toggles on its own.
    for (int tag = 1; tag < 6; ++tag) EXPECT_FALSE(form_->IsDown(kPageControlNames[tag].enable)) << tag;
}

TEST_F(LifeCycle, DisablingLogsDisabelAndRefreshesThePanel) {
    Initialise();
    Select("cbCashDrawer", "Drawer1");
    Click("btnOpenCD");
    Click("btnClaimCD");
    Click("chEnableCD");
    // The fake's state is changed directly between enable and disable; disabling reads it again,
    // so the panel shows open.
    Drawer().drawerOpened = true;
    Click("chEnableCD");
    EXPECT_FALSE(form_->IsDown("chEnableCD"));
    EXPECT_EQ(Text("chEnableCD"), "Click to Enable");
    EXPECT_EQ(Log().back(), "Cash Drawer: DISABEL = OPOS_SUCCESS");
    EXPECT_EQ(Text("pnlDrawerStatus"), "Drawer is Opend");
}

TEST_F(LifeCycle, FailuresAreLoggedWithTheirResultNames) {
    Initialise();
    // The fake's resultCode starts at 101, which is why the first line ends in #101.
    Click("btnOpenDrawer");   // before Open
    EXPECT_EQ(Text("pnlDrawerStatus"), "") << "Open Drawer changes no state text";
    Click("btnClaimCD");      // before Open
    // With nothing selected the name is empty; the fake accepts only the names in devices, so both
    // this and Nowhere are refused.
    Click("btnOpenCD");       // no device selected
    Select("cbCashDrawer", "Nowhere");
    Click("btnOpenCD");       // a name the control does not know
    Click("chEnableCD");      // enabling a closed device
    Click("btnReleaseCD");
    EXPECT_EQ(Log(), (Lines{"OpenDrawer Result = #101", "Cash Drawer: CLAIM = OPOS_E_CLOSED",
                                   "Cash Drawer: OPEN() = OPOS_E_NOEXIST", "Cash Drawer: OPEN(Nowhere) = OPOS_E_NOEXIST",
                                   "Cash Drawer: ENABEL = OPOS_E_CLOSED", "Cash Drawer: RELEASE = OPOS_E_CLOSED"}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(LifeCycle, ClaimPassesTheTimeoutOrTen) {
    Initialise();
    // Text that is not a number falls back to a timeout of 10.
    SetText("edTOCD", "ten");
    Click("btnClaimCD");
    EXPECT_EQ(Drawer().lastClaimTimeout, 10);
    SetText("edTOCD", "1500");
    Click("btnClaimCD");
    EXPECT_EQ(Drawer().lastClaimTimeout, 1500);
}

TEST_F(LifeCycle, NoStatusCapacityIsShownAfterOpen) {
    // Each FakeDrawer copies the class's behaviour when it is made, so this must be set before
    // Initialise; later changes go through Drawer().Behaviour().
    drawers_->Behaviour().capStatus = false;
    Initialise();
    Select("cbCashDrawer", "Drawer1");
    Click("btnOpenCD");
    EXPECT_EQ(Text("pnlDrawerStatus"), "NO DRAWER STATUS CAPACITY");
    Click("btnDrawerStatus");  // cannot report: the panel keeps its text
    EXPECT_EQ(Text("pnlDrawerStatus"), "NO DRAWER STATUS CAPACITY");
    // The status button reads CapStatus and stops there, asking nothing else.
    EXPECT_EQ(Drawer().calls.back(), "CapStatus");
}

TEST_F(LifeCycle, StatusUpdateDataOtherThanZeroShowsOpen) {
    Initialise();
    // Any non-zero data, 7 included, counts as open.
    for (auto [data, text] : {std::pair{1L, "Drawer is Opend"}, {0L, "Drawer is Closed"}, {7L, "Drawer is Opend"}}) {
        Drawer().FireStatusUpdate(data);
        EXPECT_EQ(Text("pnlDrawerStatus"), text) << data;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(LifeCycle, EventsAreFoundThroughTheTypeLibraryToo) {
    // Without class info the form has to find the event interface in the type library.
    drawers_->Behaviour().provideClassInfo = false;  // no IProvideClassInfo
    Initialise();
    Drawer().FireStatusUpdate(1);
    EXPECT_EQ(Text("pnlDrawerStatus"), "Drawer is Opend");
}

// A member call that raises goes to the standard error box; the handler writes no line, and
// the program goes on.
TEST_F(LifeCycle, AMemberCallThatRaisesShowsTheErrorBox) {
    const std::string unknownName = SystemErrorText(DISP_E_UNKNOWNNAME);
    struct Case {
        const char* button;
        const char* raiseOn;    // the member raises ...
        const char* raiseText;  // ... with this description
        const char* missing;    // or the control has no such member
        std::string shown;
    } cases[] = {
        {"btnClaimCD", "Claim", "The device is on fire", "", "The device is on fire."},
        {"btnQStateCD", "State", "State unreadable.", "", "State unreadable."},
        {"btnOpenDrawer", "", "", "OpenDrawer", unknownName + (unknownName.back() == '.' ? "" : ".")},
        {"btnDrawerStatus", "", "", "CapStatus", unknownName + (unknownName.back() == '.' ? "" : ".")},
    };
    Initialise();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        boxes_.clear();
        // Set on the live object for each case; empty strings turn that behaviour off.
        Drawer().Behaviour().raiseOn = c.raiseOn;
        Drawer().Behaviour().raiseText = c.raiseText;
        Drawer().Behaviour().missingMember = c.missing;
        Click(c.button);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, c.shown);
        EXPECT_EQ(boxes_[0].caption, TForm1::ApplicationTitle());
        // MB_ICONMASK keeps only the icon bits of the box type.
        EXPECT_EQ(boxes_[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
        EXPECT_TRUE(Log().empty());
    }
    EXPECT_EQ(TForm1::ApplicationTitle(), "vantrel_form_test");
    // The program goes on.
    Drawer().Behaviour() = {};
    Click("btnQStateCD");
    EXPECT_EQ(Log(), (Lines{"Cash Drawer.State = OPOS_S_CLOSED"}));
    EXPECT_TRUE(::IsWindow(form_->Handle()));
}

TEST_F(LifeCycle, AnUnregisteredClassEndsTheProgram) {
    CreateForm();
    // This entry names a class that is not registered, so creating it fails with
    // REGDB_E_CLASSNOTREG.
    Select("cbCashDrawerSys", "NCR [NCR] / Javelin [JAVELIN]");  // TCashDrawer: not on this machine
    HWND form = form_->Handle();
    Click("btnInitCD");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Error Loading VCLs\r" + SystemErrorText(REGDB_E_CLASSNOTREG) +
                                  "\r\rAPPLICATION WILL BE TERMINATED !");
    EXPECT_EQ(boxes_[0].caption, TForm1::ApplicationTitle());
    EXPECT_EQ(form_->ControlByTag(0), nullptr);
    EXPECT_TRUE(Enabled("btnInitCD")) << "the page is left as it was";
    // Pump returns true only if WM_QUIT was queued, and by then the window is destroyed.
    EXPECT_TRUE(Pump()) << "the message loop ends";
    EXPECT_FALSE(::IsWindow(form));
}

}  // namespace
}  // namespace vantrel::testing
