// The window as start-up leaves it, and the form's own buttons and menu.
#include "FormFixture.h"

#include <commctrl.h>

#include <set>

namespace vantrel::testing {
namespace {

using Lines = std::vector<std::string>;

// The fixture adds nothing to FormTest. Each test builds its own form with CreateForm. Tests that
// seed the registry (AddDevice, SetTerminalString, RegSetKeyValueA) do so before CreateForm,
// because the lists and masks are checked straight after creation.
class StartUp : public FormTest {};

TEST_F(StartUp, WindowFrameCaptionAndFont) {
    CreateForm();
    HWND form = form_->Handle();
    // The zeroed 64-byte buffer stays a terminated empty string if GetWindowTextA fails, so
    // EXPECT_STREQ still compares safely.
    char caption[64] = {};
    ::GetWindowTextA(form, caption, sizeof caption);
    EXPECT_STREQ(caption, "Test OPOS");
    // The client area is measured rather than the outer window, so frame and caption sizes don't
    // enter the 536 by 378 check.
    RECT client{};
    ::GetClientRect(form, &client);
    EXPECT_EQ(client.right, 536);
    EXPECT_EQ(client.bottom, 378);
    // A system menu and minimize box but no maximize box and no sizing border mean the user can't
    // resize the window.
    const LONG style = ::GetWindowLongA(form, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(Ctl("btnInitCD"), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    // GetSysColorBrush hands out the system's own brush per colour, so handle equality means the
    // class background is the button-face colour.
    EXPECT_EQ(::GetClassLongPtrA(form, GCLP_HBRBACKGROUND),
              reinterpret_cast<ULONG_PTR>(::GetSysColorBrush(COLOR_BTNFACE)));
    // The picture dialog filter is a static constant, checked as text without opening any dialog.
    EXPECT_STREQ(TForm1::OpenPictureDialog1Filter, "Bitmaps (*.bmp)|*.bmp");
}

TEST_F(StartUp, PagesInOrderWithTheirFirstInnerPagesShown) {
    CreateForm();
    std::vector<std::string> tabs;
    HWND pages = Ctl("PageControl1");
    for (int i = 0; i < TabCtrl_GetItemCount(pages); ++i) {
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // cchTextMax bounds the copy into the 64-byte buffer, so long tab captions are cut rather
        // than overrun.
        item.cchTextMax = sizeof text;
        ::SendMessageA(pages, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        tabs.emplace_back(text);
    }
    EXPECT_EQ(tabs, (Lines{"Cash Drawer", "Line Display", "MSR", "Printer", "Scale", "Scanner"}));
    // On each page control the first sheet starts visible and the others hidden; both the outer
    // pages and the inner ones are checked.
    for (const char* shown : {"tsCashDrawer", "tsPrintTest", "tsMSRInfo", "tsSimpleDisplay"})
        EXPECT_TRUE(::GetWindowLongA(Ctl(shown), GWL_STYLE) & WS_VISIBLE) << shown;
    for (const char* hidden : {"tsLineDisplay", "tsScanner", "tsPrintBarCode", "tsEncodedInfo", "tsLDCharSets"})
        EXPECT_FALSE(::GetWindowLongA(Ctl(hidden), GWL_STYLE) & WS_VISIBLE) << hidden;

    // Choosing a tab shows its sheet alone.
    TabCtrl_SetCurSel(pages, 5);
    // The header is filled as a real notification would be: source window, its control ID and the
    // code.
    NMHDR change{pages, static_cast<UINT_PTR>(::GetDlgCtrlID(pages)), TCN_SELCHANGE};
    ::SendMessageA(form_->Handle(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    EXPECT_TRUE(::GetWindowLongA(Ctl("tsScanner"), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongA(Ctl("tsCashDrawer"), GWL_STYLE) & WS_VISIBLE);
}

// Every control of the table exists once, on the page of its Tag, with its caption or text.
TEST_F(StartUp, EveryControlIsMadeOnThePageOfItsTag) {
    CreateForm();
    std::set<std::string> names;
    for (const ControlDef& def : FormControls()) {
        SCOPED_TRACE(def.name);
        // set::insert reports false for a name already seen, so a table entry repeated under the
        // same name fails here.
        EXPECT_TRUE(names.insert(def.name).second) << "named twice";
        HWND hwnd = Ctl(def.name);
        // ASSERT leaves the whole test on a missing window, since the parent walk below needs a
        // real handle.
        ASSERT_NE(hwnd, nullptr);
        // Text isn't compared for sheets, combo and list boxes, sbPrintTransaction, or names
        // starting with chEnable (rfind at position 0 is a prefix test). Start-up sets their
        // texts, checked in CaptionsTextsAndLists.
        if (def.kind != ControlKind::TabSheet && def.kind != ControlKind::ComboList && def.kind != ControlKind::ListBox &&
            def.name != "sbPrintTransaction" && def.name.rfind("chEnable", 0) != 0) {
            EXPECT_EQ(Text(def.name), def.caption);
        }
        // The page is the sheet of PageControl1 that holds the control.
        HWND page = hwnd;
        while (page && ::GetParent(page) != Ctl("PageControl1")) page = ::GetParent(page);
        if (!page) continue;  // the log panel and the page control itself
        // The outer sheet found is matched against the six sheets in kPageControlNames, and that
        // index must equal the control's Tag.
        for (int tag = 0; tag < 6; ++tag) {
            if (page == Ctl(kPageControlNames[tag].sheet)) {
                EXPECT_EQ(def.tag, tag);
            }
        }
    }
    for (const char* name : {"memLineSimpDisp", "cbLDAutoTest", "edTrack1", "edSuffix", "CheckBox1", "edEAN128Nibble",
                             "printBmp", "edPtrChrSetList", "edConvData", "btnScanClear"})
        EXPECT_EQ(names.count(name), 1u) << name;
    for (const char* readOnly : {"edTrack1", "edAccountNum", "edScanInfo", "edConvData"})
        EXPECT_TRUE(::GetWindowLongA(Ctl(readOnly), GWL_STYLE) & ES_READONLY) << readOnly;
    // The low two bits of a combo style give its type (simple, dropdown or drop-down list), so
    // masking with 3 isolates it.
    EXPECT_EQ(::GetWindowLongA(Ctl("cbCashDrawer"), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
}

TEST_F(StartUp, OnlySetUpControlsTheLogAndClearAreUsable) {
    CreateForm();
    int checked = 0;
    for (const ControlDef& def : FormControls()) {
        // Containers are skipped; only the controls inside them are checked.
        if (def.kind == ControlKind::PageControl || def.kind == ControlKind::TabSheet || def.kind == ControlKind::Panel)
            continue;
        // The usable set is init buttons (caption "Inisialize"), any name containing "Sys" such as
        // cbScannerSys or lblSys4, the log list and the Clear button. Everything else must start
        // disabled.
        const bool setup = def.caption == "Inisialize" || def.name.find("Sys") != std::string::npos ||
                           def.name == "ListBox1" || def.name == "btnClearList";
        EXPECT_EQ(Enabled(def.name), setup) << def.name;
        ++checked;
    }
    // The lower bound stops the test passing vacuously over an empty or truncated control table.
    EXPECT_GT(checked, 150);
    for (const char* name : {"btnInitCD", "cbScannerSys", "lblSys4", "ListBox1", "btnClearList"})
        EXPECT_TRUE(Enabled(name)) << name;
    for (const char* name : {"btnOpenCD", "edTOCD", "chEnableScan", "btnOpenDrawer", "cbCashDrawer", "lbLDTestChsrList"})
        EXPECT_FALSE(Enabled(name)) << name;
}

TEST_F(StartUp, SystemListsPerPageStartOnGeneric) {
    CreateForm();
    // The cash drawer and line display pages share one system list.
    const std::vector<std::string> drawerAndDisplay = {"Generic (NCR/RCS) [GENERIC]", "NCR [NCR] / Javelin [JAVELIN]",
                                                       "Epson 1.1 [EPSON]", "Epson 1.3 [EPSON13]"};
    EXPECT_EQ(Items("cbCashDrawerSys"), drawerAndDisplay);
    EXPECT_EQ(Items("cbLineDisplaySys"), drawerAndDisplay);
    EXPECT_EQ(Items("cbMSRSys"), (Lines{"Generic (NCR/RCS) [GENERIC]", "NCR [NCR]", "Epson 1.1 [EPSON]",
                                               "Javelin [JAVELIN]", "Epson 1.3 [EPSON13]", "IBM 1.4 [IBM14]"}));
    EXPECT_EQ(Items("cbPrinterSys"),
              (Lines{"Generic (NCR/RCS) [GENERIC]", "NCR [NCR]", "Epson 1.1 [EPSON]", "Epson 1.3 [EPSON13]"}));
    EXPECT_EQ(Items("cbScaleSys"), (Lines{"Generic (NCR/RCS) [GENERIC]", "NCR [NCR]", "Epson 1.1 [EPSON]"}));
    EXPECT_EQ(Items("cbScannerSys"),
              (Lines{"Generic (NCR/RCS) [GENERIC]", "NCR [NCR]", "Epson 1.1 [EPSON]", "Scantech [SCANTECH]"}));
    // SystemTextByTag gives each page's chosen system, the first entry for all six pages at start.
    // Tag 6 lies past the pages and yields an empty string.
    for (int tag = 0; tag < 6; ++tag) EXPECT_EQ(form_->SystemTextByTag(tag), "Generic (NCR/RCS) [GENERIC]") << tag;
    EXPECT_EQ(form_->SystemTextByTag(6), "");
}

TEST_F(StartUp, CaptionsTextsAndLists) {
    CreateForm();
    for (int tag = 0; tag < 6; ++tag) {
        // kPageControlNames supplies each page's enable button, timeout edit and init button by
        // tag.
        const std::string enable = kPageControlNames[tag].enable;
        EXPECT_EQ(Text(enable), "Click to Enable") << enable;
        EXPECT_EQ(form_->FontColor(enable), RGB(255, 0, 0)) << enable;
        EXPECT_FALSE(form_->IsDown(enable)) << enable;
        EXPECT_EQ(Text(kPageControlNames[tag].timeout), "10");
        EXPECT_EQ(Text(kPageControlNames[tag].init), "Inisialize");
    }
    EXPECT_EQ(Text("sbPrintTransaction"), "Start Transaction");
    EXPECT_EQ(form_->FontColor("sbPrintTransaction"), RGB(0, 128, 0));
    const std::vector<std::string> characters = Items("lbLDTestChsrList");
    ASSERT_EQ(characters.size(), 225u);
    // Item n-1 holds the text of n, so the list runs "1" to "225" in order.
    for (int n = 1; n <= 225; ++n) EXPECT_EQ(characters[static_cast<size_t>(n - 1)], std::to_string(n));
    EXPECT_EQ(Items("cbBCType"), (Lines{"CODE128", "UPCA", "UPCE"}));
    EXPECT_EQ(::SendMessageA(Ctl("cbBCType"), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(::SendMessageA(Ctl("cbEAN128Nibble"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Text("edBCH"), "63");
    EXPECT_EQ(Text("edBCW"), "2");
    EXPECT_EQ(Text("btnClearList"), "Clear");
    EXPECT_EQ(Text("pnlDrawerStatus"), "");
    EXPECT_EQ(form_->EnableTexts[false], "DISABEL");
    EXPECT_EQ(form_->EnableTexts[true], "ENABEL");
    EXPECT_TRUE(Log().empty());
}

TEST_F(StartUp, DeviceListsComeFromTheOposTree) {
    // Devices are written before CreateForm because the device lists are read during creation.
    AddDevice("CashDrawer", "Drawer1");
    AddDevice("CashDrawer", "Drawer2");
    AddDevice("Scanner", "Hand scanner");
    CreateForm();
    EXPECT_EQ(Items("cbCashDrawer"), (Lines{"Drawer1", "Drawer2"}));
    EXPECT_EQ(Items("cbScanner"), (Lines{"Hand scanner"}));
    for (const char* empty : {"cbLineDisplay", "cbMSR", "cbPrinter", "cbScale"}) EXPECT_TRUE(Items(empty).empty()) << empty;
    // No device is preselected (CB_ERR), so DeviceNameByTag(0) stays empty until a Select.
    EXPECT_EQ(::SendMessageA(Ctl("cbCashDrawer"), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(form_->DeviceNameByTag(0), "");
    Select("cbCashDrawer", "Drawer2");
    EXPECT_EQ(form_->DeviceNameByTag(0), "Drawer2");
    // A missing class key is made, so the next start finds it.
    for (const char* deviceClass : {"LineDisplay", "Msr", "POSPrinter", "Scale"}) {
        HKEY key = nullptr;
        EXPECT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, (OposRoot() + deviceClass).c_str(), 0, KEY_READ, &key),
                  ERROR_SUCCESS)
            << deviceClass;
        if (key) ::RegCloseKey(key);
    }
}

TEST_F(StartUp, MaskEntriesAreWrittenAndLoaded) {
    // Only the EAN13 input mask and a lookup value named AddOn, which is none of the ten names
    // below, are seeded.
    SetTerminalString("IO\\Scaner\\BarcodeInputMask", "EAN13", "2X5:L");
    SetTerminalString("IO\\Scaner\\BarcodeLookupMask", "AddOn", "5");
    CreateForm();
    const char* names[] = {"UPCA",       "UPCE",       "EAN8",        "EAN13",      "Code128",
                           "UPCA-AddOn", "UPCE-AddOn", "EAN8-AddOn", "EAN13-AddOn", "EAN128"};
    // After start each of the ten names exists in both keys. Missing ones are written empty, and
    // the seeded EAN13 input mask is kept.
    for (const char* name : names) {
        const std::string expected = name == std::string("EAN13") ? "2X5:L" : "";
        EXPECT_EQ(TerminalString("IO\\Scaner\\BarcodeInputMask", name), expected) << name;
        EXPECT_EQ(TerminalString("IO\\Scaner\\BarcodeLookupMask", name), "") << name;
    }
    EXPECT_EQ(TerminalString("IO\\Scaner\\BarcodeLookupMask", "AddOn"), "5");
    // Flat pairs of code and mask, one per value.
    ASSERT_EQ(form_->InputMasks.size(), 20u);
    ASSERT_EQ(form_->LookupMasks.size(), 22u);
    bool found = false;
    // Stepping by two visits each code, and i + 1 < size keeps the mask read in bounds.
    for (size_t i = 0; i + 1 < form_->InputMasks.size(); i += 2)
        found |= form_->InputMasks[i] == "104" && form_->InputMasks[i + 1] == "2X5:L";
    EXPECT_TRUE(found);
    found = false;
    for (size_t i = 0; i + 1 < form_->LookupMasks.size(); i += 2)
        found |= form_->LookupMasks[i] == "-500" && form_->LookupMasks[i + 1] == "5";
    EXPECT_TRUE(found);
}

// A mask value that is no string is read as empty, kept as it is, and reported in the log;
// start-up goes on.
TEST_F(StartUp, AMaskOfTheWrongTypeIsReportedAndKept) {
    // A DWORD stored under EAN13 stands where a string is expected.
    const DWORD number = 7;
    ASSERT_EQ(::RegSetKeyValueA(HKEY_LOCAL_MACHINE, (TerminalRoot() + "IO\\Scaner\\BarcodeInputMask").c_str(), "EAN13",
                                REG_DWORD, &number, sizeof number),
              ERROR_SUCCESS);
    CreateForm();
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    // Every log line must name both the value and its key, so nothing else is logged on this
    // start.
    for (const std::string& line : log) {
        EXPECT_NE(line.find("EAN13"), std::string::npos) << line;
        EXPECT_NE(line.find("BarcodeInputMask"), std::string::npos) << line;
    }
    // The fixture's "<missing>" result shows no string was written over the DWORD.
    EXPECT_EQ(TerminalString("IO\\Scaner\\BarcodeInputMask", "EAN13"), "<missing>") << "still the number";
    bool loaded = false;
    for (size_t i = 0; i + 1 < form_->InputMasks.size(); i += 2)
        loaded |= form_->InputMasks[i] == "104" && form_->InputMasks[i + 1].empty();
    EXPECT_TRUE(loaded);
    // The 225-item character list being filled is taken as proof that start-up carried on past the
    // bad value.
    EXPECT_EQ(Items("lbLDTestChsrList").size(), 225u) << "start-up went on";
}

TEST_F(StartUp, ClearEmptiesTheLog) {
    CreateForm();
    // The first click runs on an already empty log.
    Click("btnClearList");  // an empty log stays empty
    EXPECT_TRUE(Log().empty());
    HWND log = Ctl("ListBox1");
    // Lines go straight into the list box, bypassing the form's own logging, so only Clear can
    // remove them.
    for (const char* line : {"one", "two"}) ::SendMessageA(log, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    Click("btnClearList");
    EXPECT_TRUE(Log().empty());
}

TEST_F(StartUp, RegistryLinkFlipsItsCheckMark) {
    CreateForm();
    // The check state is read fresh from the main menu by command ID on each call.
    auto checked = [&] {
        return (::GetMenuState(form_->MainMenu1(), ID_REGISTRY_LINK, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_FALSE(checked());
    ::SendMessageA(form_->Handle(), WM_COMMAND, ID_REGISTRY_LINK, 0);
    EXPECT_TRUE(checked());
    ::SendMessageA(form_->Handle(), WM_COMMAND, ID_REGISTRY_LINK, 0);
    EXPECT_FALSE(checked());
    char text[64] = {};
    ::GetMenuStringA(form_->MainMenu1(), ID_REGISTRY_LINK, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Registry Link");
    ::GetMenuStringA(form_->MainMenu1(), ID_EXIT, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "E&xit");
    ::GetMenuStringA(form_->MainMenu1(), 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Options");
}

TEST_F(StartUp, ExitClosesTheFormAndEndsTheLoop) {
    CreateForm();
    HWND form = form_->Handle();
    ::SendMessageA(form, WM_COMMAND, ID_EXIT, 0);
    // Pump must report that the message loop ended once the Exit command has closed the window.
    EXPECT_TRUE(Pump());
    EXPECT_FALSE(::IsWindow(form));
}

TEST_F(StartUp, TimeoutIsTheEditAsANumberElseTen) {
    CreateForm();
    struct Case {
        const char* text;
        int timeout;
    } cases[] = {{"10", 10}, {"2500", 2500}, {"-1", -1}, {"ten", 10}, {"", 10}, {"12x", 10}, {" 5", 10}};
    for (const Case& c : cases) {
        SetText("edTOMSR", c.text);
        EXPECT_EQ(form_->TimeoutByTag(2), c.timeout) << '"' << c.text << '"';
    }
    // Tags outside 0..5 give the default of 10.
    EXPECT_EQ(form_->TimeoutByTag(7), 10);
    EXPECT_EQ(form_->TimeoutByTag(-1), 10);
}

TEST_F(StartUp, LookupsOutsideThePagesSelectNothing) {
    CreateForm();
    for (int tag : {-1, 6, 100}) {
        // Every out-of-range tag gives a null control, empty names and -1 as the enable-button
        // index.
        EXPECT_EQ(form_->ControlByTag(tag), nullptr);
        EXPECT_EQ(form_->PageNameByTag(tag), "");
        EXPECT_EQ(form_->DeviceNameByTag(tag), "");
        EXPECT_EQ(form_->EnableButtonByTag(tag), -1);
    }
    // Valid tags give null as well while no device has been initialised.
    for (int tag = 0; tag < 6; ++tag) EXPECT_EQ(form_->ControlByTag(tag), nullptr) << "not initialised yet";
    EXPECT_EQ(form_->PageNameByTag(2), "MSR");
    // Passing -1 must return without touching any button.
    form_->UpdateEnableButton(-1);  // none: nothing happens
}

}  // namespace
}  // namespace vantrel::testing
