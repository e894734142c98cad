/*
 * Describes the whole main window as one ordered table of control rows, built once and then only
 * read. kPageControlNames gives each of the six device pages, indexed by Tag, the names of its
 * common controls. AddCommonControls turns those names into rows at fixed places, and each page's
 * work-area table adds the controls only that page has. BuildFormControls puts PageControl1 first,
 * then for each tag a tab sheet, its common controls and its work area, and ends with the log
 * panel. A row's position in the finished list is also its control's index in the form's controls_
 * and the offset of its window id.
 */
#include "FormLayout.h"

#include "MainDlgU.h"

namespace vantrel {

// The array index is the Tag, in the same order as the page names and OPOS class keys used
// elsewhere: cash drawer, line display, MSR, printer, scale, scanner. Each row follows the field
// order of PageControlNames. Other files look some of these names up as strings, such as
// cbCashDrawerSys and the Enable buttons. The set-up logic tells system lists and labels apart
// only by the substring "Sys", so a renamed system list or label must keep it.
const PageControlNames kPageControlNames[6] = {
    {"tsCashDrawer", "Cash Drawer", "lblSys1", "cbCashDrawerSys", "lblDevice1", "cbCashDrawer", "btnInitCD",
     "btnOpenCD", "lblTimeOut1", "edTOCD", "btnClaimCD", "chEnableCD", "btnReleaseCD", "btnCloseCD", "btnQStateCD"},
    {"tsLineDisplay", "Line Display", "lblSys2", "cbLineDisplaySys", "lblDevice2", "cbLineDisplay", "Button1",
     "btnOpenLD", "lblTimeOut2", "edTOLD", "btnClaimLD", "chEnableLD", "btnReleseLD", "btnCloseLD", "Button5"},
    {"tsMSR", "MSR", "lblSys3", "cbMSRSys", "lblDevice3", "cbMSR", "btnInitMSR", "btnOpenMSR", "lblTimeOut3",
     "edTOMSR", "btnClaimMSR", "chEnableMSR", "btnReleaseMSR", "btnCloseMSR", "Button6"},
    {"tsPrinter", "Printer", "lblSys4", "cbPrinterSys", "lblDevice4", "cbPrinter", "btnInitPrinter",
     "btnOpenPrinter", "lblTimeOut4", "edTOPrinter", "Button16", "chEnablePrinter", "btnReleasePrinter",
     "btnClosePrinter", "Button7"},
    {"tsScale", "Scale", "lblSys5", "cbScaleSys", "lblDevice5", "cbScale", "btnInitScale", "btnOpenScale",
     "lblTimeOut5", "edTOScale", "btnClaimScale", "chEnableScale", "btnReleaseScale", "btnCloseScale", "Button8"},
    {"tsScanner", "Scanner", "lblSys6", "cbScannerSys", "lblDevice6", "cbScanner", "btnInitScan", "btnOpenScan",
     "lblTimeOut6", "edTOScan", "btnClaimScan", "chEnableScan", "btnReleaseScan", "btnCloseScan", "Button9"},
};

namespace {

using K = ControlKind;

// The set-up row on the left and the life-cycle column, 137 pixels wide, on the right.
void AddCommonControls(std::vector<ControlDef>& rows, int tag) {
    // These are the page's names for the common rows; only their positions are fixed below.
    const PageControlNames& n = kPageControlNames[tag];
    const std::string sheet = n.sheet;
    // The life-cycle column starts at x 391 and its buttons are 130 wide, so they end at 521,
    // inside the 536-pixel client width. The buttons step down by 28 pixels: 25 high plus a
    // 3-pixel gap.
    constexpr int col = 391, colWidth = 130;
    // Each label sits 15 pixels above its combo, at y 6 against y 21.
    rows.push_back({K::Label, n.systemLabel, "OPOS System", tag, sheet, 8, 6, 180, 13});
    // For a drop-down list the 200-pixel height is the height of the opened list, not of the
    // closed box.
    rows.push_back({K::ComboList, n.systemList, "", tag, sheet, 8, 21, 180, 200});
    rows.push_back({K::Label, n.deviceLabel, "Device", tag, sheet, 200, 6, 180, 13});
    rows.push_back({K::ComboList, n.deviceList, "", tag, sheet, 200, 21, 180, 200});
    // Every page's Init button uses the same handler, which finds the page from the button's Tag.
    // The same holds for each button in this column, whatever page its handler name suggests.
    rows.push_back({K::Button, n.init, "Inisialize", tag, sheet, col, 6, colWidth, 25, &TForm1::InitOPOSClick});
    rows.push_back({K::Button, n.open, "Open", tag, sheet, col, 34, colWidth, 25, &TForm1::btnOpenLDClick});
    rows.push_back({K::Label, n.timeoutLabel, "TimeOut:", tag, sheet, col, 66, 50, 13});
    // The edit starts 54 pixels into the column and is 130 - 54 = 76 wide, so it ends flush with
    // the buttons. Its starting text "10" matches the value TimeoutByTag falls back to.
    rows.push_back({K::Edit, n.timeout, "10", tag, sheet, col + 54, 62, colWidth - 54, 21});
    rows.push_back({K::Button, n.claim, "Claim", tag, sheet, col, 88, colWidth, 25, &TForm1::btnClaimLDClick});
    // As a SpeedToggle, this button's down state is flipped by the form before chEnableLD_Click
    // runs.
    rows.push_back({K::SpeedToggle, n.enable, "Click to Enable", tag, sheet, col, 116, colWidth, 25,
                    &TForm1::chEnableLD_Click});
    rows.push_back({K::Button, n.release, "Release", tag, sheet, col, 144, colWidth, 25, &TForm1::btnReleseLDClick});
    rows.push_back({K::Button, n.close, "Close", tag, sheet, col, 172, colWidth, 25, &TForm1::btnCloseLDClick});
    // The Query State button is the last in the column and ends at y 225.
    rows.push_back({K::Button, n.queryState, "Query State", tag, sheet, col, 200, colWidth, 25,
                    &TForm1::btnQStateCDClick});
}

// Work areas, in page coordinates (inner tab sheets: in their own).
const std::vector<ControlDef> kCashDrawerArea = {
    {K::GroupBox, "gbCashDrawer", "Cash Drawer Operation", 0, "tsCashDrawer", 8, 52, 375, 100},
    {K::Button, "btnOpenDrawer", "Open Drawer", 0, "tsCashDrawer", 24, 76, 110, 25, &TForm1::btnOpenDrawerClick},
    {K::StatusPanel, "pnlDrawerStatus", "", 0, "tsCashDrawer", 150, 78, 210, 21},
    {K::Button, "btnDrawerStatus", "Drawer Status", 0, "tsCashDrawer", 24, 112, 110, 25,
     &TForm1::btnDrawerStatusClick},
};

// The line display page holds its own page control, PageControl4. The sheets name PageControl4 as
// their parent and carry an all-zero rectangle, because creation sizes a sheet to the tab's
// display area. The controls on each sheet use that sheet's coordinates. The character-set buttons
// use the printer's handlers but carry Tag 1, while the printer's own buttons carry 3.
const std::vector<ControlDef> kLineDisplayArea = {
    {K::PageControl, "PageControl4", "", 1, "tsLineDisplay", 8, 52, 375, 210},
    {K::TabSheet, "tsSimpleDisplay", "Simple Display", 1, "PageControl4", 0, 0, 0, 0},
    {K::Memo, "memLineSimpDisp", "", 1, "tsSimpleDisplay", 8, 8, 250, 120},
    {K::Button, "btnDisplayText", "Display Text", 1, "tsSimpleDisplay", 268, 8, 90, 25, &TForm1::btnDisplayTextClick},
    {K::Button, "btnClearSimpDisp", "Clear", 1, "tsSimpleDisplay", 268, 38, 90, 25, &TForm1::btnClearSimpDispClick},
    {K::CheckBox, "cbBlink", "Blink", 1, "tsSimpleDisplay", 268, 70, 90, 17},
    {K::TabSheet, "tsLDCharSets", "Character Sets", 1, "PageControl4", 0, 0, 0, 0},
    {K::Button, "Button10", "Get", 1, "tsLDCharSets", 8, 8, 50, 23, &TForm1::btnPtrGetCSClick},
    {K::Edit, "edLDCharSet", "0", 1, "tsLDCharSets", 62, 9, 50, 21},
    {K::Button, "Button11", "Set", 1, "tsLDCharSets", 116, 8, 50, 23, &TForm1::btnPtrSetCSClick},
    {K::Button, "Button12", "Get Character set list", 1, "tsLDCharSets", 8, 38, 158, 23, &TForm1::btnGetPtrChrListClick},
    {K::Edit, "edLDCharSetList", "", 1, "tsLDCharSets", 8, 66, 350, 21},
    {K::ListBox, "lbLDTestChsrList", "", 1, "tsLDCharSets", 8, 94, 100, 80, &TForm1::lbLDTestChsrListClick},
    {K::Button, "Button13", "Test Char", 1, "tsLDCharSets", 116, 94, 80, 25, &TForm1::Button13Click},
    {K::CheckBox, "cbLDAutoTest", "Auto Test", 1, "tsLDCharSets", 116, 124, 90, 17},
};

// Each of the two MSR sheets has its own Decode Data box and Clear button. CheckBox1 and Button2
// call the same handlers as cbMsrDecodeData and btnNcrClear.
const std::vector<ControlDef> kMsrArea = {
    {K::PageControl, "PageControl3", "", 2, "tsMSR", 8, 52, 375, 210},
    {K::TabSheet, "tsMSRInfo", "MSR Info", 2, "PageControl3", 0, 0, 0, 0},
    {K::Label, "lblTrack1", "Track #1", 2, "tsMSRInfo", 8, 11, 70, 13},
    {K::ReadOnlyEdit, "edTrack1", "", 2, "tsMSRInfo", 80, 8, 280, 21},
    {K::Label, "lblTrack2", "Track #2", 2, "tsMSRInfo", 8, 39, 70, 13},
    {K::ReadOnlyEdit, "edTrack2", "", 2, "tsMSRInfo", 80, 36, 280, 21},
    {K::Label, "lblServiceCode", "ServiceCode", 2, "tsMSRInfo", 8, 67, 70, 13},
    {K::ReadOnlyEdit, "edServiceCode", "", 2, "tsMSRInfo", 80, 64, 100, 21},
    {K::CheckBox, "cbMsrDecodeData", "Decode Data", 2, "tsMSRInfo", 8, 100, 100, 17, &TForm1::chDecodeDataClick},
    {K::Button, "btnNcrClear", "Clear", 2, "tsMSRInfo", 280, 96, 80, 25, &TForm1::btnNcrClearClick},
    {K::TabSheet, "tsEncodedInfo", "Encoded Info", 2, "PageControl3", 0, 0, 0, 0},
    {K::Label, "lblAccountNum", "Account Number", 2, "tsEncodedInfo", 8, 11, 90, 13},
    {K::ReadOnlyEdit, "edAccountNum", "", 2, "tsEncodedInfo", 100, 8, 180, 21},
    {K::Label, "lblExpDate", "Expiration Date", 2, "tsEncodedInfo", 8, 35, 90, 13},
    {K::ReadOnlyEdit, "edExpDate", "", 2, "tsEncodedInfo", 100, 32, 80, 21},
    {K::Label, "lblTitle", "Title", 2, "tsEncodedInfo", 8, 59, 90, 13},
    {K::ReadOnlyEdit, "edTitle", "", 2, "tsEncodedInfo", 100, 56, 80, 21},
    {K::Label, "lblFirstName", "First Name", 2, "tsEncodedInfo", 8, 83, 90, 13},
    {K::ReadOnlyEdit, "edFirstName", "", 2, "tsEncodedInfo", 100, 80, 120, 21},
    {K::Label, "lblMI", "MI", 2, "tsEncodedInfo", 228, 83, 20, 13},
    {K::ReadOnlyEdit, "edMI", "", 2, "tsEncodedInfo", 250, 80, 30, 21},
    {K::Label, "lblLastName", "Last Name", 2, "tsEncodedInfo", 8, 107, 90, 13},
    {K::ReadOnlyEdit, "edLastName", "", 2, "tsEncodedInfo", 100, 104, 120, 21},
    {K::Label, "lblSuffix", "Suffix", 2, "tsEncodedInfo", 228, 107, 40, 13},
    {K::ReadOnlyEdit, "edSuffix", "", 2, "tsEncodedInfo", 270, 104, 50, 21},
    {K::CheckBox, "CheckBox1", "Decode Data", 2, "tsEncodedInfo", 8, 140, 100, 17, &TForm1::chDecodeDataClick},
    {K::Button, "Button2", "Clear", 2, "tsEncodedInfo", 280, 136, 80, 25, &TForm1::btnNcrClearClick},
};

// PageControl2 has only a change handler, which runs after the selected sheet has been shown.
// edBarCode's handler runs on every text change. cbEAN128Nibble starts ticked. The start-up code
// fills cbBCType. The edits for height and width start at 63 and 2.
const std::vector<ControlDef> kPrinterArea = {
    {K::PageControl, "PageControl2", "", 3, "tsPrinter", 8, 52, 375, 210, nullptr, &TForm1::PageControl2Change},
    {K::TabSheet, "tsPrintTest", "Print Test", 3, "PageControl2", 0, 0, 0, 0},
    {K::Label, "lblPrintLine", "Line", 3, "tsPrintTest", 8, 11, 30, 13},
    {K::Edit, "edPrintLine", "", 3, "tsPrintTest", 40, 8, 320, 21},
    {K::Button, "btnPrintTest", "Print", 3, "tsPrintTest", 40, 36, 80, 25, &TForm1::btnPrintTestClick},
    {K::Button, "btnPrintChrPage", "Print Character Table", 3, "tsPrintTest", 126, 36, 150, 25, &TForm1::btnPrintChrPageClick},
    {K::SpeedToggle, "sbPrintTransaction", "Start Transaction", 3, "tsPrintTest", 40, 70, 150, 25, &TForm1::sbPrintTransactionClick},
    {K::TabSheet, "tsPrintBarCode", "Print BarCode", 3, "PageControl2", 0, 0, 0, 0},
    {K::Label, "lblBarCode", "Barcode", 3, "tsPrintBarCode", 8, 11, 80, 13},
    {K::Edit, "edBarCode", "", 3, "tsPrintBarCode", 90, 8, 270, 21, nullptr, &TForm1::edBarCodeChange},
    {K::Label, "lblEAN128Nibble", "EAN128 Nibble", 3, "tsPrintBarCode", 8, 37, 80, 13},
    {K::Edit, "edEAN128Nibble", "", 3, "tsPrintBarCode", 90, 34, 270, 21},
    {K::CheckedBox, "cbEAN128Nibble", "UseEAN128 Nibble", 3, "tsPrintBarCode", 90, 60, 150, 17, &TForm1::cbEAN128NibbleClick},
    {K::Label, "lblBCType", "Barcode Type", 3, "tsPrintBarCode", 8, 85, 80, 13},
    {K::ComboList, "cbBCType", "", 3, "tsPrintBarCode", 90, 82, 100, 100},
    {K::Label, "lblBCH", "Height", 3, "tsPrintBarCode", 200, 85, 40, 13},
    {K::Edit, "edBCH", "63", 3, "tsPrintBarCode", 245, 82, 40, 21},
    {K::Label, "lblBCW", "Width", 3, "tsPrintBarCode", 290, 85, 32, 13},
    {K::Edit, "edBCW", "2", 3, "tsPrintBarCode", 325, 82, 35, 21},
    {K::Button, "btnPrintBarcode", "Print Barcode", 3, "tsPrintBarCode", 90, 112, 120, 25, &TForm1::btnPrintBarcodeClick},
    {K::TabSheet, "tsPrintBitmap", "Print Bitmap", 3, "PageControl2", 0, 0, 0, 0},
    {K::Label, "lblFileName", "File Name", 3, "tsPrintBitmap", 8, 11, 60, 13},
    {K::Edit, "Edit1", "", 3, "tsPrintBitmap", 70, 8, 260, 21},
    {K::SpeedButton, "sbSelFile", "...", 3, "tsPrintBitmap", 334, 8, 23, 21, &TForm1::sbSelFileClick},
    {K::Button, "Button3", "Load", 3, "tsPrintBitmap", 70, 36, 80, 25, &TForm1::Button3Click},
    {K::Button, "Button4", "Print", 3, "tsPrintBitmap", 156, 36, 80, 25, &TForm1::Button4Click},
    {K::Button, "printBmp", "Print Direct", 3, "tsPrintBitmap", 242, 36, 90, 25, &TForm1::printBmpClick},
    {K::TabSheet, "tsPtrCharSets", "Character Sets", 3, "PageControl2", 0, 0, 0, 0},
    {K::Button, "btnPtrGetCS", "Get", 3, "tsPtrCharSets", 8, 8, 50, 23, &TForm1::btnPtrGetCSClick},
    {K::Edit, "edPtrChrSet", "0", 3, "tsPtrCharSets", 62, 9, 50, 21},
    {K::Button, "btnPtrSetCS", "Set", 3, "tsPtrCharSets", 116, 8, 50, 23, &TForm1::btnPtrSetCSClick},
    {K::Button, "btnGetPtrChrList", "Get Character set list", 3, "tsPtrCharSets", 8, 38, 158, 23, &TForm1::btnGetPtrChrListClick},
    {K::Edit, "edPtrChrSetList", "", 3, "tsPtrCharSets", 8, 66, 350, 21},
};

// The scanner's edits and labels are siblings of the group box, not its children. They are placed
// in page coordinates inside its frame, from y 52 to 262.
const std::vector<ControlDef> kScannerArea = {
    {K::GroupBox, "gbScannerInfo", "Scanner Info", 5, "tsScanner", 8, 52, 375, 210},
    {K::Label, "lblScanInfo", "Scan Data", 5, "tsScanner", 16, 75, 100, 13},
    {K::ReadOnlyEdit, "edScanInfo", "", 5, "tsScanner", 120, 72, 250, 21},
    {K::Label, "lblScanDataLabel", "Scan Data Label", 5, "tsScanner", 16, 101, 100, 13},
    {K::ReadOnlyEdit, "edScanDataLabel", "", 5, "tsScanner", 120, 98, 250, 21},
    {K::Label, "lblScanDataType", "Scan Data Type", 5, "tsScanner", 16, 127, 100, 13},
    {K::ReadOnlyEdit, "edScanDataType", "", 5, "tsScanner", 120, 124, 60, 21},
    {K::Label, "lblScanTypeEquals", "=", 5, "tsScanner", 186, 127, 10, 13},
    {K::ReadOnlyEdit, "edScanDataTypeName", "", 5, "tsScanner", 200, 124, 170, 21},
    {K::Label, "lblConvData", "Converted Data", 5, "tsScanner", 16, 153, 100, 13},
    {K::ReadOnlyEdit, "edConvData", "", 5, "tsScanner", 120, 150, 250, 21},
    {K::CheckBox, "chDecodeData", "Decode Data", 5, "tsScanner", 120, 180, 100, 17, &TForm1::chDecodeDataClick},
    {K::Button, "btnScanClear", "Clear", 5, "tsScanner", 290, 176, 80, 25, &TForm1::btnScanClearClick},
};

// Indexed by Tag. The scale page, Tag 4, has no work area and gets only the common controls and
// its sheet.
const std::vector<ControlDef>* const kWorkAreas[6] = {&kCashDrawerArea, &kLineDisplayArea, &kMsrArea,
                                                      &kPrinterArea, nullptr, &kScannerArea};

std::vector<ControlDef> BuildFormControls() {
    // With a client height of 378 and a log panel of 82, logTop is 296. PageControl1 takes the 536
    // x 296 area above the panel.
    constexpr int logTop = kClientHeight - kLogPanelHeight;
    std::vector<ControlDef> rows;
    // Each row's parent must come earlier in the list, since creating a control takes its parent's
    // window from controls already created. PageControl1 is therefore row 0.
    rows.push_back({K::PageControl, "PageControl1", "", 0, "", 0, 0, kClientWidth, logTop});
    for (int tag = 0; tag < 6; ++tag) {
        const PageControlNames& n = kPageControlNames[tag];
        // Each page adds its sheet, then its common controls, then its work area, so a page's rows
        // form one unbroken run.
        rows.push_back({K::TabSheet, n.sheet, n.pageCaption, tag, "PageControl1", 0, 0, 0, 0});
        AddCommonControls(rows, tag);
        if (kWorkAreas[tag]) rows.insert(rows.end(), kWorkAreas[tag]->begin(), kWorkAreas[tag]->end());
    }
    // The log rows carry Tag 0, like the cash drawer page. This is why enabling by page exempts
    // ListBox1 and btnClearList and skips panels.
    rows.push_back({K::Panel, "Panel2", "", 0, "", 0, logTop, kClientWidth, kLogPanelHeight});
    // The log list takes 536 - 87 = 449 pixels. Panel3 takes the last 87, where the 75-wide Clear
    // button at x 6 leaves 6 pixels on each side.
    rows.push_back({K::ListBox, "ListBox1", "", 0, "Panel2", 0, 0, kClientWidth - 87, kLogPanelHeight});
    rows.push_back({K::Panel, "Panel3", "", 0, "Panel2", kClientWidth - 87, 0, 87, kLogPanelHeight});
    rows.push_back({K::Button, "btnClearList", "Clear", 0, "Panel3", 6, 6, 75, 25, &TForm1::btnClearListClick});
    return rows;
}

}  // namespace

const std::vector<ControlDef>& FormControls() {
    // A function-local static is built on the first call, and its initialisation is thread-safe in
    // C++. Every later call returns the same vector, so row indices stay fixed for the life of the
    // program.
    static const std::vector<ControlDef> rows = BuildFormControls();
    return rows;
}

}  // namespace vantrel
