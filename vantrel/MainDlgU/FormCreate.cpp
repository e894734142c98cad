// Start-up: what the form fills when it is created, in this order.
#include "MainDlgU.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "RegUtils.h"

namespace vantrel {
namespace {

// The OPOS system choices of each page, by Tag.
const std::vector<std::string> SystemLists[6] = {
    {"Generic (NCR/RCS) [GENERIC]", "NCR [NCR] / Javelin [JAVELIN]", "Epson 1.1 [EPSON]", "Epson 1.3 [EPSON13]"},
    {"Generic (NCR/RCS) [GENERIC]", "NCR [NCR] / Javelin [JAVELIN]", "Epson 1.1 [EPSON]", "Epson 1.3 [EPSON13]"},
    {"Generic (NCR/RCS) [GENERIC]", "NCR [NCR]", "Epson 1.1 [EPSON]", "Javelin [JAVELIN]", "Epson 1.3 [EPSON13]",
     "IBM 1.4 [IBM14]"},
    {"Generic (NCR/RCS) [GENERIC]", "NCR [NCR]", "Epson 1.1 [EPSON]", "Epson 1.3 [EPSON13]"},
    {"Generic (NCR/RCS) [GENERIC]", "NCR [NCR]", "Epson 1.1 [EPSON]"},
    {"Generic (NCR/RCS) [GENERIC]", "NCR [NCR]", "Epson 1.1 [EPSON]", "Scantech [SCANTECH]"},
};

// OPOS device class keys, by Tag.
constexpr const char* kDeviceClassKeys[6] = {"CashDrawer", "LineDisplay", "Msr", "POSPrinter", "Scale", "Scanner"};

// Clears the box with the reset message, then adds the strings in order with the add message.
// Callers pass both message ids, so the helper is not tied to one control type.
void SetItems(HWND list, const std::vector<std::string>& items, UINT reset, UINT add) {
    ::SendMessageA(list, reset, 0, 0);
    for (const std::string& item : items) ::SendMessageA(list, add, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

}  // namespace

// Runs from CreateForm after CreateControls, so every name lookup here finds a created window.
void TForm1::FormCreate() {
    // Indexed by a bool when the Enable toggle is logged: entry 0 when the button is up, entry 1
    // when it is down.
    EnableTexts = {"DISABEL", "ENABEL"};
    ::SendMessageA(Control("cbCashDrawerSys"), CB_SETCURSEL, 0, 0);
    ShowFirstPages();
    SetItems(Control("cbBCType"), {"CODE128", "UPCA", "UPCE"}, CB_RESETCONTENT, CB_ADDSTRING);
    ::SendMessageA(Control("cbBCType"), CB_SETCURSEL, 0, 0);
    // Fills each page's device list from the registry. A failed read is logged, but the list is
    // still reset and filled with whatever names came back, possibly none.
    FillDeviceLists();
    // Fills every combo whose name contains "Sys" with its page's system list and selects the
    // first entry.
    FillSystemCombos();
    // Passing tag -1 applies this to every page: the system lists, their labels and the Init
    // buttons are enabled, and the other page controls are disabled.
    SetPageControlsEnabled(-1, true);
    EnsureBarcodeMaskEntries();
    // The mask lists are emptied before loading, so LoadBarcodeMasks starts from nothing.
    InputMasks.clear();
    LookupMasks.clear();
    LoadBarcodeMasks();
    InitCaptionsAndLists();
}

void TForm1::ShowFirstPages() {
    for (const char* name : {"PageControl1", "PageControl2", "PageControl3", "PageControl4"}) {
        HWND pages = Control(name);
        TabCtrl_SetCurSel(pages, 0);
        ShowPage(pages);
    }
}

void TForm1::FillDeviceLists() {
    for (int tag = 0; tag < 6; ++tag) {
        std::vector<std::string> names;
        RegStatus status;
        // The key path is the root string joined directly to the class name, with no separator
        // added here.
        RegReadSubKeyNames(settings_.oposRoot + kDeviceClassKeys[tag], names, &status);
        if (!status.ok()) Log(RegStatusText(status));
        SetItems(Control(kPageControlNames[tag].deviceList), names, CB_RESETCONTENT, CB_ADDSTRING);
    }
}

void TForm1::FillSystemCombos() {
    const auto& rows = FormControls();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ControlDef& def = rows[i];
        // Picks combo lists whose name contains "Sys". The row index i is also the control's index
        // in controls_, since both follow FormControls order.
        if (def.kind != ControlKind::ComboList || def.name.find("Sys") == std::string::npos) continue;
        // Guards the index into SystemLists, which has one entry per Tag, 0 to 5.
        if (def.tag < 0 || def.tag >= 6) continue;
        SetItems(controls_[i].hwnd, SystemLists[def.tag], CB_RESETCONTENT, CB_ADDSTRING);
        ::SendMessageA(controls_[i].hwnd, CB_SETCURSEL, 0, 0);
    }
}

void TForm1::InitCaptionsAndLists() {
    // Sets each page's Enable button caption and colour from its current down state.
    for (int tag = 0; tag < 6; ++tag) UpdateEnableButton(EnableButtonByTag(tag));
    UpdateTransactionButton(IndexOf("sbPrintTransaction"));
    HWND characters = Control("lbLDTestChsrList");
    // Fills the character list with the numbers 1 to 225 as text.
    for (int n = 1; n <= 225; ++n)
        ::SendMessageA(characters, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(n).c_str()));
}

}  // namespace vantrel
