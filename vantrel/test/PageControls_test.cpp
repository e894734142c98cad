// What the device pages do on their own, with no control object behind them: the EAN-128
// nibble edit, the Clear buttons, and the bitmap buttons a tab change enables.
#include "FormFixture.h"

#include <commctrl.h>

namespace vantrel::testing {
namespace {

// Uses the fixture's form with no control object created, so only the page handlers themselves
// run.
class PageControls : public FormTest {
protected:
    // Clicks a control of a page that is not initialised, as if the click got through.
    void ClickAnyway(const std::string& name) {
        ::EnableWindow(Ctl(name), TRUE);
        Click(name);
    }
};

TEST_F(PageControls, NibbleEditFollowsTheBarcodeAndTheBox) {
    CreateForm();
    ASSERT_TRUE(Ticked("cbEAN128Nibble")) << "ticked at start";
    struct Case {
        const char* typed;
        const char* nibbles;
    };
    // Surrounding spaces are ignored, inner spaces and letters give #ERROR#, and a blank or empty
    // field gives an empty edit.
    for (const Case& c : {Case{"1234", "690<226518"}, Case{" 12345 ", "690<2239"}, Case{"12a", "#ERROR#"},
                          Case{"12 34", "#ERROR#"}, Case{"   ", ""}, Case{"", ""}}) {
        SetText("edBarCode", c.typed);
        EXPECT_EQ(Text("edEAN128Nibble"), c.nibbles) << '"' << c.typed << '"';
    }
    SetText("edBarCode", "1234");
    ClickAnyway("cbEAN128Nibble");  // untick
    EXPECT_EQ(Text("edEAN128Nibble"), "");
    SetText("edBarCode", "5");
    EXPECT_EQ(Text("edEAN128Nibble"), "") << "no nibbles while unticked";
    // A plain Click is enough here because ClickAnyway left the box enabled.
    Click("cbEAN128Nibble");  // tick again: the edit as it stands
    EXPECT_EQ(Text("edEAN128Nibble"), "6937");  // 5 and its check digit 5: START C, 55
}

TEST_F(PageControls, ClearButtonsEmptyTheirFieldsOnly) {
    CreateForm();
    const std::vector<std::string> msrFields = {"edTrack1", "edTrack2",    "edServiceCode", "edAccountNum", "edExpDate",
                                                "edTitle",  "edFirstName", "edMI",          "edLastName",   "edSuffix"};
    const std::vector<std::string> scanFields = {"edScanInfo", "edScanDataLabel", "edScanDataType",
                                                 "edScanDataTypeName", "edConvData"};
    // Both buttons must empty the same card fields and leave the scanner's fields alone.
    for (const char* clear : {"btnNcrClear", "Button2"}) {
        for (const std::string& field : msrFields) SetText(field, "x");
        SetText("edScanInfo", "kept");
        ClickAnyway(clear);
        for (const std::string& field : msrFields) EXPECT_EQ(Text(field), "") << clear << " " << field;
        EXPECT_EQ(Text("edScanInfo"), "kept");
    }
    for (const std::string& field : scanFields) SetText(field, "x");
    SetText("edTrack1", "kept");
    ClickAnyway("btnScanClear");
    for (const std::string& field : scanFields) EXPECT_EQ(Text(field), "") << field;
    EXPECT_EQ(Text("edTrack1"), "kept");

    SetText("memLineSimpDisp", "one\r\ntwo");
    ClickAnyway("btnClearSimpDisp");
    EXPECT_EQ(Text("memLineSimpDisp"), "");
    EXPECT_TRUE(Log().empty()) << "clearing writes no line";
}

TEST_F(PageControls, PrinterTabChangeEnablesTheBitmapButtons) {
    CreateForm();
    for (const char* button : {"Button3", "Button4", "printBmp"}) ASSERT_FALSE(Enabled(button)) << button;
    HWND pages = Ctl("PageControl2");
    // TabCtrl_SetCurSel sends no TCN_SELCHANGE, so the notification is built and sent to the
    // parent by hand.
    TabCtrl_SetCurSel(pages, 2);
    // NMHDR fields in order: hwndFrom, idFrom, code.
    NMHDR change{pages, static_cast<UINT_PTR>(::GetDlgCtrlID(pages)), TCN_SELCHANGE};
    ::SendMessageA(::GetParent(pages), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    for (const char* button : {"Button3", "Button4", "printBmp"}) EXPECT_TRUE(Enabled(button)) << button;
    // The bitmap sheet must also be visible after the change.
    EXPECT_TRUE(::GetWindowLongA(Ctl("tsPrintBitmap"), GWL_STYLE) & WS_VISIBLE);
    // Without a printer control the presses are ignored.
    for (const char* button : {"Button3", "Button4", "printBmp"}) Click(button);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(PageControls, PictureDialogStartsAtTheFileNameAndFillsItOnlyWhenConfirmed) {
    CreateForm();
    SetText("Edit1", "C:\\old.bmp");
    // Read when the dialog callback runs, so each click gets the answer set just before it.
    pictureAnswer_ = std::nullopt;  // Cancel
    ClickAnyway("sbSelFile");
    EXPECT_EQ(Text("Edit1"), "C:\\old.bmp");
    pictureAnswer_ = "C:\\pictures\\logo.bmp";
    ClickAnyway("sbSelFile");
    EXPECT_EQ(Text("Edit1"), "C:\\pictures\\logo.bmp");
    using Shown = std::pair<std::string, std::string>;
    // Both dialogs start at the old path, because the first was cancelled and left the edit
    // unchanged.
    EXPECT_EQ(pictures_, (std::vector<Shown>{{"Bitmaps (*.bmp)|*.bmp", "C:\\old.bmp"},
                                             {"Bitmaps (*.bmp)|*.bmp", "C:\\old.bmp"}}));
}

}  // namespace
}  // namespace vantrel::testing
