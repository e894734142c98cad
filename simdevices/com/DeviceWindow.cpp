/*
 * Builds one small feed window per device from a static layout table. Create registers a shared
 * window class, makes the top-level window with this object as its create parameter, adds the
 * layout's controls and fills the combo with the layout's choices. Procedure finds the object
 * through GWLP_USERDATA, which is set on WM_NCCREATE, and passes messages to HandleMessage. A Feed
 * click turns the typed fields into one command through the layout's function, runs it through
 * feeder_ and shows the reply. A layout with no command instead polls "show" on a blink timer and
 * redraws the two rows.
 */
#include "DeviceWindow.h"

#include <windowsx.h>

#include <iterator>
#include <utility>
#include <vector>

#include "MsrTracks.h"

#include "ModuleLock.h"

namespace simcom {

// One child control: window class, initial text, style, position and size in parent client pixels,
// and its ID (0 for labels that nothing addresses).
struct WindowControl {
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
    int x, y, width, height;
    int id;
};

struct WindowLayout {
    const wchar_t* caption;
    const WindowControl* controls;
    size_t count;
    // The feed command of the typed input, "" for a window that only shows.
    std::wstring (*command)(HWND window);
    std::vector<std::wstring> (*choices)();  // items of IDC_SIM_CARDS, else of IDC_SIM_SECOND
};

namespace {

constexpr wchar_t kClassName[] = L"ROVOZ.SimDevices.DeviceWindow";
constexpr UINT_PTR kBlinkTimer = 1;
constexpr UINT kBlinkMs = 500;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kCombo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;

// The buffer is the text length plus one for the terminator, then trimmed to the count
// GetWindowTextW actually copied.
std::wstring TextOf(HWND window, int id) {
    const HWND control = ::GetDlgItem(window, id);
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A combo item such as "104 EAN13" stands for its first word.
std::wstring FirstWord(const std::wstring& text) { return text.substr(0, text.find(L' ')); }

const WindowControl kScannerControls[] = {
    {L"STATIC", L"Data", kLabel, 8, 10, 50, 20, 0},
    {L"EDIT", L"", kEdit, 60, 8, 220, 22, IDC_SIM_FIRST},
    {L"STATIC", L"Type", kLabel, 8, 40, 50, 20, 0},
    {L"COMBOBOX", L"", kCombo, 60, 38, 140, 200, IDC_SIM_SECOND},
    {L"BUTTON", L"Scan", kButton, 210, 38, 70, 24, IDC_SIM_FEED},
    {L"STATIC", L"", kLabel, 8, 72, 272, 20, IDC_SIM_REPLY},
};
// The leading empty item lets a scan go without a type; the other items are reduced to their first
// word, so "104 EAN13" gives "104".
std::vector<std::wstring> ScanTypes() {
    return {L"", L"101 UPCA", L"102 UPCE", L"103 EAN8", L"104 EAN13", L"110 Code128", L"120 EAN128"};
}

const WindowControl kMsrControls[] = {
    {L"STATIC", L"Track 1", kLabel, 8, 10, 60, 20, 0},
    {L"EDIT", L"", kEdit, 70, 8, 380, 22, IDC_SIM_FIRST},
    {L"STATIC", L"Track 2", kLabel, 8, 40, 60, 20, 0},
    {L"EDIT", L"", kEdit, 70, 38, 380, 22, IDC_SIM_SECOND},
    {L"STATIC", L"Card", kLabel, 8, 70, 60, 20, 0},
    {L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 70, 68, 200, 200,
     IDC_SIM_CARDS},
    {L"BUTTON", L"Swipe", kButton, 380, 68, 70, 24, IDC_SIM_FEED},
    {L"STATIC", L"", kLabel, 8, 100, 442, 20, IDC_SIM_REPLY},
};
// The example cards by name.
std::vector<std::wstring> CardNames() {
    std::vector<std::wstring> names;
    const std::wstring all = sim::ExampleCardNames();
    // Splits on single spaces: "A B" gives "A" and "B"; when no space follows, substr takes the
    // rest and the loop ends.
    for (size_t at = 0; at < all.size();) {
        const size_t space = all.find(L' ', at);
        names.push_back(all.substr(at, space - at));
        at = space == std::wstring::npos ? all.size() : space + 1;
    }
    return names;
}

const WindowControl kScaleControls[] = {
    {L"STATIC", L"Grams", kLabel, 8, 10, 50, 20, 0},
    {L"EDIT", L"", kEdit | ES_NUMBER, 60, 8, 120, 22, IDC_SIM_FIRST},
    {L"BUTTON", L"Weigh", kButton, 190, 8, 70, 24, IDC_SIM_FEED},
    {L"STATIC", L"", kLabel, 8, 40, 252, 20, IDC_SIM_REPLY},
};

// Only the rows label and no command, so Create starts the blink timer for this layout.
const WindowControl kLineDisplayControls[] = {
    {L"STATIC", L"", kLabel | SS_LEFT, 8, 8, 260, 44, IDC_SIM_ROWS},
};

}  // namespace

const WindowLayout kScannerWindow{
    L"Scanner", kScannerControls, std::size(kScannerControls),
    [](HWND w) {
        // Data "123" with type "104 EAN13" gives "scan 123 104"; with the empty type it gives
        // "scan 123".
        const std::wstring type = FirstWord(TextOf(w, IDC_SIM_SECOND));
        return L"scan " + TextOf(w, IDC_SIM_FIRST) + (type.empty() ? L"" : L" " + type);
    },
    &ScanTypes};
const WindowLayout kMsrWindow{
    L"MSR", kMsrControls, std::size(kMsrControls),
    [](HWND w) { return L"swipe " + TextOf(w, IDC_SIM_FIRST) + L"|" + TextOf(w, IDC_SIM_SECOND); }, &CardNames};
const WindowLayout kScaleWindow{L"Scale", kScaleControls, std::size(kScaleControls),
                                [](HWND w) { return L"weight " + TextOf(w, IDC_SIM_FIRST); }, nullptr};
const WindowLayout kLineDisplayWindow{L"Line Display", kLineDisplayControls, std::size(kLineDisplayControls),
                                      nullptr, nullptr};

DeviceWindow::~DeviceWindow() { Destroy(); }

// Safe to call repeatedly, since std::exchange leaves null handles behind. The font is deleted
// only after the window that uses it is gone.
void DeviceWindow::Destroy() noexcept {
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);  // no message reaches a half-destroyed object
        ::DestroyWindow(std::exchange(hwnd_, nullptr));
    }
    if (font_) ::DeleteObject(std::exchange(font_, nullptr));
}

// DllMain calls this at unload, when no window of the class may still exist.
void DeviceWindow::UnregisterWindowClass() noexcept { ::UnregisterClassW(kClassName, com::ModuleInstance()); }

bool DeviceWindow::Create(const WindowLayout& layout, const std::wstring& deviceName, Feeder feeder) {
    // A second Create replaces the earlier window and font.
    Destroy();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DeviceWindow::Procedure;
    wc.hInstance = com::ModuleInstance();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    // One class serves every DeviceWindow, so finding it already registered is not a failure.
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // Only a pointer is kept, so the layout must outlive this object; the four global layouts do.
    layout_ = &layout;
    feeder_ = std::move(feeder);
    const std::wstring title = std::wstring(layout.caption) + L" " + deviceName;
    // Procedure stores hwnd_ during WM_NCCREATE, before this call returns, so the controls below
    // can use hwnd_ as their parent.
    if (!::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_MINIMIZEBOX,
                           CW_USEDEFAULT, CW_USEDEFAULT, 480, 170, nullptr, nullptr, com::ModuleInstance(), this))
        return false;
    // A negative height asks for a character height of 16 logical units. If creation fails, the
    // rows keep the default font.
    font_ = ::CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                          L"Courier New");
    for (size_t i = 0; i < layout.count; ++i) {
        const WindowControl& c = layout.controls[i];
        const HWND control =
            ::CreateWindowExW(0, c.className, c.text, c.style, c.x, c.y, c.width, c.height, hwnd_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), com::ModuleInstance(), nullptr);
        if (control && c.id == IDC_SIM_ROWS && font_) SetWindowFont(control, font_, FALSE);
    }
    // The MSR's card list gets the choices; otherwise the scanner's type combo does. The scale has
    // no choices.
    const int list = ::GetDlgItem(hwnd_, IDC_SIM_CARDS) ? IDC_SIM_CARDS : IDC_SIM_SECOND;
    if (layout.choices)
        for (const std::wstring& choice : layout.choices()) ::SendDlgItemMessageW(hwnd_, list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
    // ShowRows runs once here so the rows appear before the first tick; feeder_ is already set by
    // this point.
    if (!layout.command) {
        ::SetTimer(hwnd_, kBlinkTimer, kBlinkMs, nullptr);
        ShowRows();
    }
    ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    return true;
}

LRESULT CALLBACK DeviceWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no user data and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<DeviceWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<DeviceWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // Exceptions, such as one thrown from feeder_ or from a string allocation, end as a 0 result.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        return 0;  // nothing crosses into user32
    }
}

LRESULT DeviceWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: OnCommand(GET_WM_COMMAND_ID(wParam, lParam), GET_WM_COMMAND_CMD(wParam, lParam)); return 0;
    case WM_TIMER:
        blinkPhase_ = !blinkPhase_;
        ShowRows();
        return 0;
    // Closing only minimizes, so the window lives exactly as long as its DeviceWindow.
    case WM_CLOSE: ::ShowWindow(hwnd_, SW_MINIMIZE); return 0;  // it goes with the device
    default: return ::DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void DeviceWindow::OnCommand(int id, int code) {
    // ExampleCard gives null for an unknown name. The tracks split at the first '|'; with no bar,
    // the second edit is cleared.
    if (id == IDC_SIM_CARDS && code == CBN_SELCHANGE) {
        // The chosen card's tracks go into the two edits.
        const wchar_t* card = sim::ExampleCard(TextOf(hwnd_, IDC_SIM_CARDS));
        if (!card) return;
        const std::wstring tracks = card;
        const size_t bar = tracks.find(L'|');
        ::SetDlgItemTextW(hwnd_, IDC_SIM_FIRST, tracks.substr(0, bar).c_str());
        ::SetDlgItemTextW(hwnd_, IDC_SIM_SECOND, bar == std::wstring::npos ? L"" : tracks.substr(bar + 1).c_str());
        return;
    }
    // Only a Feed click on a layout with a command runs anything.
    if (id != IDC_SIM_FEED || code != BN_CLICKED || !layout_->command) return;
    const std::wstring reply = feeder_(layout_->command(hwnd_));
    ::SetDlgItemTextW(hwnd_, IDC_SIM_REPLY, reply.c_str());
}

// "OK <row 0>|<row 1>|<blink 0>|<blink 1>" from the display; blinking cells are blank in
// every other phase.
void DeviceWindow::ShowRows() {
    // Reply "OK AB|CD|10|00" in the blank phase gives " B" over "CD". Missing parts stay empty,
    // and a mask shorter than its row leaves the rest steady.
    const std::wstring reply = feeder_(L"show");
    if (reply.rfind(L"OK ", 0) != 0) return;
    std::wstring parts[4];
    size_t at = 3;
    for (std::wstring& part : parts) {
        const size_t bar = reply.find(L'|', at);
        part = reply.substr(at, bar - at);
        at = bar == std::wstring::npos ? reply.size() : bar + 1;
    }
    for (int row = 0; row < 2; ++row)
        for (size_t i = 0; i < parts[row].size() && i < parts[row + 2].size(); ++i)
            if (blinkPhase_ && parts[row + 2][i] == L'1') parts[row][i] = L' ';
    ::SetDlgItemTextW(hwnd_, IDC_SIM_ROWS, (parts[0] + L"\r\n" + parts[1]).c_str());
}

}  // namespace simcom
