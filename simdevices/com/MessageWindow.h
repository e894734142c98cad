#pragma once
// A hidden message-only window on the creating thread: how work from other threads (feed
// commands) and later work of the same thread (event delivery) reaches the control's
// apartment thread through its message loop.
#include <windows.h>

#include <functional>

namespace simcom {

// Private messages of the service's window.
enum : UINT {
    WM_SIM_DELIVER = WM_APP + 1,  // deliver the next due event
    WM_SIM_FEED,                  // lParam: a FeedRequest handed over by the pipe thread
};

class MessageWindow {
public:
    using Handler = std::function<void(UINT message, WPARAM, LPARAM)>;

    MessageWindow() = default;
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // The window, handing WM_APP messages to `handler`; false when it could not be made.
    bool Create(Handler handler);
    HWND Handle() const noexcept { return hwnd_; }

    // The DLL goes: its window class goes with it (a class outliving its window procedure
    // would crash the next load).
    static void UnregisterWindowClass() noexcept;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    Handler handler_;
};

}  // namespace simcom
