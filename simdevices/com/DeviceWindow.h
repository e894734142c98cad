#pragma once
// A small window per open device, on the control's thread, for a person to feed it: its
// controls are a table per device kind, its button turns what was typed into one feed
// command, and the line display's window shows the two rows (blinking cells blink). Shown
// only when the device key has "ShowWindow"=dword:1.
#include <windows.h>

#include <functional>
#include <string>

namespace simcom {

struct WindowLayout;

// The layouts of the four kinds.
extern const WindowLayout kMsrWindow, kScannerWindow, kScaleWindow, kLineDisplayWindow;

// Control IDs a test may drive.
enum : int {
    IDC_SIM_FEED = 1,      // the button that feeds
    IDC_SIM_FIRST = 101,   // first edit
    IDC_SIM_SECOND = 102,  // second edit or combo
    IDC_SIM_CARDS = 103,   // the MSR's example cards
    IDC_SIM_REPLY = 200,   // the last reply
    IDC_SIM_ROWS = 201,    // the line display's rows
};

class DeviceWindow {
public:
    // Runs one feed command on the device; its reply.
    using Feeder = std::function<std::wstring(const std::wstring&)>;

    DeviceWindow() = default;
    ~DeviceWindow();
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;

    // Titled "<caption> <deviceName>"; false when the window could not be made.
    bool Create(const WindowLayout& layout, const std::wstring& deviceName, Feeder feeder);
    void Destroy() noexcept;
    HWND Handle() const noexcept { return hwnd_; }

    static void UnregisterWindowClass() noexcept;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int code);
    void ShowRows();

    HWND hwnd_ = nullptr;
    const WindowLayout* layout_ = nullptr;
    Feeder feeder_;
    bool blinkPhase_ = false;
    HFONT font_ = nullptr;
};

}  // namespace simcom
