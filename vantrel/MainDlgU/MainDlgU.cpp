/*
 * Creates the main window and its child controls from the FormControls table and routes their
 * messages to the table's handlers. Per-control state in controls_ (window, down flag, text
 * colour) shares its index with the table row. Each window id is ID_FIRST_CONTROL plus that index,
 * so command, notify and draw messages find their row by subtracting it back. CreateForm registers
 * the classes, builds the font and menu, creates and sizes the window, then runs CreateControls
 * and then FormCreate. Name lookups scan the table in order. Message boxes go through
 * settings_.messageBox when one is set.
 */
#include "MainDlgU.h"

#include <commctrl.h>
#include <windowsx.h>

#include "ContainerWindow.h"
#include "TerminalRoot.h"

namespace vantrel {
namespace {

constexpr char kFormClass[] = "TForm1";

// The menu ids built here are checked in OnCommand before any control id.
HMENU BuildMainMenu1() {
    HMENU options = ::CreatePopupMenu();
    ::AppendMenuA(options, MF_STRING, ID_REGISTRY_LINK, "&Registry Link");
    ::AppendMenuA(options, MF_STRING, ID_EXIT, "E&xit");
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(options), "&Options");
    return menu;
}

// "MS Sans Serif", 8 point at the screen's resolution.
HFONT CreateFormFont() {
    HDC screen = ::GetDC(nullptr);
    // A negative height asks for an 8-point character height. At 96 dots per inch, MulDiv(8, 96,
    // 72) rounds 10.67 to 11, giving -11.
    const int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    return ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

struct WindowKind {
    const char* className;
    DWORD style;
    DWORD exStyle;
};

// Maps each kind to a window class, style and extended style. The last return is reached only for
// a value outside the enum.
WindowKind KindOf(ControlKind kind) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (kind) {
    case ControlKind::PageControl:
        // WS_CLIPCHILDREN keeps the tab control's own painting off the sheets inside it.
        return {WC_TABCONTROLA, child | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    // No WS_CLIPCHILDREN on the containers: a group box paints only its frame and lets them
    // fill its inside.
    case ControlKind::TabSheet: return {kContainerClass, WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    // Unlike a sheet, which is created hidden until ShowPage shows the selected one, a panel is
    // visible at once.
    case ControlKind::Panel: return {kContainerClass, child, WS_EX_CONTROLPARENT};
    case ControlKind::StatusPanel: return {WC_STATICA, child | SS_CENTER | SS_CENTERIMAGE, WS_EX_STATICEDGE};
    case ControlKind::GroupBox: return {WC_BUTTONA, child | BS_GROUPBOX, 0};
    case ControlKind::Label: return {WC_STATICA, child | SS_LEFT, 0};
    case ControlKind::Edit: return {WC_EDITA, child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::ReadOnlyEdit:
        return {WC_EDITA, child | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE};
    case ControlKind::Memo:
        return {WC_EDITA, child | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL,
                WS_EX_CLIENTEDGE};
    // Combo lists are created at the height given in the row, 100 or 200 pixels.
    case ControlKind::ComboList: return {WC_COMBOBOXA, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::ListBox:
        // LBS_NOTIFY is needed for LBN_SELCHANGE to reach OnCommand as a click.
        return {WC_LISTBOXA, child | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
    case ControlKind::Button: return {WC_BUTTONA, child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::CheckBox:
    case ControlKind::CheckedBox: return {WC_BUTTONA, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::SpeedToggle:
    // Both speed-button kinds are owner-drawn by OnDrawItem. Only Click tells them apart.
    case ControlKind::SpeedButton: return {WC_BUTTONA, child | BS_OWNERDRAW, 0};
    }
    return {WC_STATICA, child, 0};
}

}  // namespace

// controls_ is sized to the table here, so indices match before any window exists.
TForm1::TForm1(FormSettings settings) : settings_(std::move(settings)) {
    terminalRoot_ = settings_.terminalRoot.empty() ? GetTerminalRoot() : settings_.terminalRoot;
    controls_.resize(FormControls().size());
}

TForm1::~TForm1() {
    // The control objects go before the window, as with the form's own components.
    for (auto& control : deviceControls_) control.reset();
    if (Handle()) ::DestroyWindow(Handle());
    if (font_) ::DeleteObject(font_);
}

bool TForm1::CreateForm() {
    // Loads the tab and standard common-control classes before any of them are created.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&init);
    // Uses icon resource 1 from the executable. Creation stops if either class fails to register.
    if (!RegisterClassOnce(kFormClass, ::GetSysColorBrush(COLOR_BTNFACE),
                           ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1))) ||
        !RegisterContainerClass())
        return false;
    font_ = CreateFormFont();
    menu_ = BuildMainMenu1();
    // Without a sizing border or maximize box, the form stays at its fixed size.
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // TRUE tells AdjustWindowRectEx the window has a menu. frame then holds the outer size for a
    // 536 x 378 client area.
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, style, TRUE, 0);
    // On failure the menu is attached to no window, so it is destroyed here.
    if (!Create(kFormClass, "Test OPOS", style, WS_EX_CONTROLPARENT, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                frame.bottom - frame.top, nullptr, menu_)) {
        ::DestroyMenu(menu_);
        menu_ = nullptr;
        return false;
    }
    // A menu that wraps changes the client height; fit it again now that the menu is in place.
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // For example, if a wrapped menu leaves a client height of 359, the window grows by 378 - 359
    // = 19.
    if (client.bottom != kClientHeight) {
        RECT window{};
        ::GetWindowRect(Handle(), &window);
        ::SetWindowPos(Handle(), nullptr, 0, 0, window.right - window.left,
                       window.bottom - window.top + kClientHeight - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
    }
    // Controls must exist before FormCreate fills and enables them.
    CreateControls();
    FormCreate();
    return true;
}

// ---- Controls ---------------------------------------------------------------------------

HWND TForm1::CreateControl(const ControlDef& def, int index) {
    // Rows with no parent go on the form. Others take the window of a row created earlier.
    const int parentIndex = def.parent.empty() ? -1 : IndexOf(def.parent);
    HWND parent = parentIndex < 0 ? Handle() : controls_[static_cast<size_t>(parentIndex)].hwnd;
    const WindowKind kind = KindOf(def.kind);
    RECT place{def.x, def.y, def.x + def.width, def.y + def.height};
    // Adds the sheet's tab at the end, then sizes the sheet to the tab control's display area and
    // ignores the row's zero rectangle.
    if (def.kind == ControlKind::TabSheet) {
        // A sheet fills its page control's display area and adds its tab there.
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(def.caption.c_str());
        ::SendMessageA(parent, TCM_INSERTITEMA, TabCtrl_GetItemCount(parent), reinterpret_cast<LPARAM>(&item));
        ::GetClientRect(parent, &place);
        TabCtrl_AdjustRect(parent, FALSE, &place);
    }
    // A sheet's caption goes on its tab, so its own window has no text.
    const char* text = def.kind == ControlKind::TabSheet ? "" : def.caption.c_str();
    HWND hwnd = ::CreateWindowExA(kind.exStyle, kind.className, text, kind.style, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_FIRST_CONTROL + index)),
                                  ::GetModuleHandleA(nullptr), nullptr);
    // A failed control leaves a null window in controls_, and later lookups by its name get null.
    if (!hwnd) return nullptr;
    ::SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Only CheckedBox starts ticked.
    if (def.kind == ControlKind::CheckedBox) ::SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    return hwnd;
}

void TForm1::CreateControls() {
    const auto& rows = FormControls();
    for (size_t i = 0; i < rows.size(); ++i) controls_[i].hwnd = CreateControl(rows[i], static_cast<int>(i));
}

// Returns the first row with this name, or -1 if there is none.
int TForm1::IndexOf(const std::string& name) const {
    const auto& rows = FormControls();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return static_cast<int>(i);
    return -1;
}

HWND TForm1::Control(const std::string& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : controls_[static_cast<size_t>(index)].hwnd;
}

bool TForm1::IsDown(const std::string& name) const {
    const int index = IndexOf(name);
    return index >= 0 && controls_[static_cast<size_t>(index)].down;
}

COLORREF TForm1::FontColor(const std::string& name) const {
    const int index = IndexOf(name);
    return index < 0 ? kFormFontColor : controls_[static_cast<size_t>(index)].fontColor;
}

// The stored colour is what OnDrawItem uses for owner-drawn buttons. Invalidating makes the new
// caption and colour repaint.
void TForm1::SetCaption(int index, const std::string& text, COLORREF color) {
    ControlState& state = controls_[static_cast<size_t>(index)];
    state.fontColor = color;
    ::SetWindowTextA(state.hwnd, text.c_str());
    ::InvalidateRect(state.hwnd, nullptr, TRUE);
}

void TForm1::SetText(const std::string& name, const std::string& text) { ::SetWindowTextA(Control(name), text.c_str()); }

std::string TForm1::TextOf(const std::string& name) const {
    HWND window = Control(name);
    // Allocates length + 1 for the terminator, then cuts to the number of characters actually
    // copied.
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool TForm1::IsTicked(const std::string& name) const {
    return ::SendMessageA(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Counts the sheets whose parent is this page control in table order and shows the one whose count
// matches the selection. For example, selecting tab 2 of PageControl2 shows tsPrintBitmap and
// hides the other three.
void TForm1::ShowPage(HWND pageControl) {
    const int selected = TabCtrl_GetCurSel(pageControl);
    int page = 0;
    // Sheets are the page control's children in creation order, which is the tab order.
    for (const ControlDef& def : FormControls()) {
        if (def.kind != ControlKind::TabSheet || Control(def.parent) != pageControl) continue;
        ::ShowWindow(Control(def.name), page++ == selected ? SW_SHOW : SW_HIDE);
    }
}

// ---- Messages ---------------------------------------------------------------------------

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // An exception from any handler is shown in a stop box and the message returns 0, so it does
    // not reach the message loop.
    try {
        switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            // TRUE tells the system the item was drawn.
            return TRUE;
        case WM_DESTROY:
            // Device controls are released as the window goes, before the quit message is posted.
            for (auto& control : deviceControls_) control.reset();
            ::PostQuitMessage(0);
            return 0;
        default: break;
        }
    } catch (const std::exception& error) {
        ShowException(error);
        return 0;
    } catch (...) {
        ShowException(std::runtime_error("Unexpected failure"));
        return 0;
    }
    // Messages not handled above go to the base window's handler.
    return WindowBase::HandleMessage(message, wParam, lParam);
}

void TForm1::OnCommand(UINT id, UINT code) {
    // Menu commands are handled first and never reach the control lookup.
    if (id == ID_REGISTRY_LINK) return RegistryLink1Click();
    if (id == ID_EXIT) return Exit1Click();
    const int index = static_cast<int>(id) - ID_FIRST_CONTROL;
    if (index < 0 || index >= static_cast<int>(controls_.size())) return;
    const ControlDef& def = Def(index);
    const bool isEdit = def.kind == ControlKind::Edit || def.kind == ControlKind::ReadOnlyEdit ||
                        def.kind == ControlKind::Memo;
    // List boxes act on a selection change. Buttons, check boxes and toggles act on BN_CLICKED.
    // Edits and memos call their change handler, if they have one, on EN_CHANGE.
    if (def.kind == ControlKind::ListBox ? code == LBN_SELCHANGE : (!isEdit && code == BN_CLICKED))
        Click(index);
    else if (isEdit && code == EN_CHANGE && def.onChange)
        (this->*def.onChange)(index);
}

void TForm1::Click(int index) {
    const ControlDef& def = Def(index);
    if (def.kind == ControlKind::SpeedToggle) {
        // A toggle's down state changes before its click handler runs.
        ControlState& state = controls_[static_cast<size_t>(index)];
        // Flips the toggle and repaints it so its sunken look follows the new state.
        state.down = !state.down;
        ::InvalidateRect(state.hwnd, nullptr, TRUE);
    }
    if (def.onClick) (this->*def.onClick)(index);
}

void TForm1::OnNotify(const NMHDR& header) {
    // Only tab selection changes are handled. The index check also makes sure the sender is a page
    // control from the table.
    if (header.code != TCN_SELCHANGE) return;
    const int index = static_cast<int>(header.idFrom) - ID_FIRST_CONTROL;
    if (index < 0 || index >= static_cast<int>(controls_.size()) || Def(index).kind != ControlKind::PageControl) return;
    ShowPage(header.hwndFrom);
    if (Def(index).onChange) (this->*Def(index).onChange)(index);
}

void TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const int index = static_cast<int>(item.CtlID) - ID_FIRST_CONTROL;
    if (index < 0 || index >= static_cast<int>(controls_.size())) return;
    const ControlState& state = controls_[static_cast<size_t>(index)];
    // A button is drawn sunken while it is toggled down or while it is being pressed.
    const bool sunken = state.down || (item.itemState & ODS_SELECTED);
    RECT box = item.rcItem;
    ::FillRect(item.hDC, &box, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(item.hDC, &box, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    char caption[128] = {};
    ::GetWindowTextA(item.hwndItem, caption, sizeof caption);
    const bool enabled = !(item.itemState & ODS_DISABLED);
    // kFormFontColor stands for the system button-text colour. Any other stored colour, such as
    // the Enable buttons' red or green, is drawn as is. Disabled buttons are drawn in grey.
    const COLORREF color = state.fontColor == kFormFontColor ? ::GetSysColor(COLOR_BTNTEXT) : state.fontColor;
    ::SetTextColor(item.hDC, enabled ? color : ::GetSysColor(COLOR_GRAYTEXT));
    ::SetBkMode(item.hDC, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(item.hDC, font_);
    // The caption moves one pixel right and down when the button is sunken.
    if (sunken) ::OffsetRect(&box, 1, 1);
    ::DrawTextA(item.hDC, caption, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(item.hDC, old);
}

// ---- Boxes ------------------------------------------------------------------------------

std::string TForm1::ApplicationTitle() {
    // The executable's file name without folder or extension; "app.exe" gives "app".
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

void TForm1::ShowMessage(const std::string& text) {
    // A message box set in the settings takes the place of the system box.
    if (settings_.messageBox) return settings_.messageBox(Handle(), text, ApplicationTitle(), MB_OK);
    ::MessageBoxA(Handle(), text.c_str(), ApplicationTitle().c_str(), MB_OK);
}

void TForm1::ShowException(const std::exception& error) {
    std::string text = error.what();
    // As the standard box words it: a message ends with a full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    constexpr UINT type = MB_OK | MB_ICONSTOP;
    if (settings_.messageBox) return settings_.messageBox(Handle(), text, ApplicationTitle(), type);
    ::MessageBoxA(Handle(), text.c_str(), ApplicationTitle().c_str(), type);
}

// ---- Log, menu ---------------------------------------------------------------------------

void TForm1::Log(const std::string& line) {
    ::SendMessageA(Control("ListBox1"), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// Clears every line from the log list.
void TForm1::btnClearListClick(int) { ::SendMessageA(Control("ListBox1"), LB_RESETCONTENT, 0, 0); }

void TForm1::RegistryLink1Click() {
    // Only the menu item's check mark is toggled here.
    const UINT state = ::GetMenuState(menu_, ID_REGISTRY_LINK, MF_BYCOMMAND);
    ::CheckMenuItem(menu_, ID_REGISTRY_LINK, MF_BYCOMMAND | ((state & MF_CHECKED) ? MF_UNCHECKED : MF_CHECKED));
}

// Posts WM_CLOSE, the same path a failed Init takes.
void TForm1::Exit1Click() { ::PostMessageA(Handle(), WM_CLOSE, 0, 0); }

}  // namespace vantrel
