// The page/Tag scheme: one set of handlers serves six pages through these routines.
#include <string>

#include "BarcodeUtilU.h"
#include "MainDlgU.h"
#include "OposResultText.h"

namespace vantrel {
namespace {

// Indexed by Tag and used as the prefix of log lines.
constexpr const char* PageNames[6] = {"Cash Drawer", "Line Display", "MSR", "Printer", "Scale", "Scanner"};

// Each by-Tag routine checks this first. For any other tag it returns null, an empty string, -1 or
// 10.
bool IsPageTag(int tag) { return tag >= 0 && tag < 6; }

}  // namespace

OposControl* TForm1::ControlByTag(int tag) const {
    return IsPageTag(tag) ? deviceControls_[static_cast<size_t>(tag)].get() : nullptr;
}

std::string TForm1::PageNameByTag(int tag) const { return IsPageTag(tag) ? PageNames[tag] : ""; }

// Returns the selected item's text, or an empty string when nothing is selected. The buffer has
// length + 1 bytes for the terminator and is then cut to the length. For example, "NCR [NCR]" is 9
// characters and needs a 10-byte buffer.
std::string TForm1::CurrentComboText(const std::string& name) const {
    HWND combo = Control(name);
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) return {};
    const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length == CB_ERR) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string TForm1::SystemTextByTag(int tag) const {
    return IsPageTag(tag) ? CurrentComboText(kPageControlNames[tag].systemList) : "";
}

std::string TForm1::DeviceNameByTag(int tag) const {
    return IsPageTag(tag) ? CurrentComboText(kPageControlNames[tag].deviceList) : "";
}

int TForm1::EnableButtonByTag(int tag) const { return IsPageTag(tag) ? IndexOf(kPageControlNames[tag].enable) : -1; }

// Reads up to 63 characters from the page's timeout edit. It uses the parsed value when ParseInt
// accepts the text and 10 otherwise, so an empty or non-numeric edit gives 10.
int TForm1::TimeoutByTag(int tag) const {
    if (!IsPageTag(tag)) return 10;
    char text[64] = {};
    ::GetWindowTextA(Control(kPageControlNames[tag].timeout), text, sizeof text);
    int timeout = 10;
    return ParseInt(text, timeout) ? timeout : 10;
}

// Index -1, from an invalid tag, is ignored. A down button shows "Click to Disable" in green; an
// up one shows "Click to Enable" in red.
void TForm1::UpdateEnableButton(int button) {
    if (button < 0) return;
    if (controls_[static_cast<size_t>(button)].down)
        SetCaption(button, "Click to Disable", kCaptionGreen);
    else
        SetCaption(button, "Click to Enable", kCaptionRed);
}

// Tag -1 covers every page. Tab controls, sheets and panels are never touched, so the pages
// themselves stay usable. For example, (2, false) after MSR init disables cbMSRSys, lblSys3 and
// btnInitMSR and enables the rest of Tag 2.
void TForm1::SetPageControlsEnabled(int tag, bool setupEnabled) {
    const auto& rows = FormControls();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ControlDef& def = rows[i];
        if (tag != -1 && def.tag != tag) continue;
        if (def.kind == ControlKind::PageControl || def.kind == ControlKind::TabSheet ||
            def.kind == ControlKind::Panel)
            continue;
        bool enabled = !setupEnabled;
        if ((def.kind == ControlKind::Button && def.caption == "Inisialize") ||
            def.name.find("Sys") != std::string::npos)
            enabled = setupEnabled;
        // The log list and its Clear button carry Tag 0, so they are kept enabled whichever page
        // is set.
        if (def.name == "ListBox1" || def.name == "btnClearList") enabled = true;
        ::EnableWindow(controls_[i].hwnd, enabled);
    }
}

// Every result code is named through the same "CLOSE" table, whichever step produced it.
std::string TForm1::ResultName(int tag, long code) const {
    return OposResultText("CLOSE", static_cast<int>(code), DeviceClassOfTag(tag), -1);
}

}  // namespace vantrel
