/*
 * Registers one window class per module and creates a message-only window on the calling thread,
 * passing the object itself as the creation parameter. Procedure stores that pointer in the
 * window's user data at WM_NCCREATE and forwards application-range messages to the stored handler.
 */
#include "MessageWindow.h"

#include "ModuleLock.h"

namespace simcom {
namespace {
constexpr wchar_t kClassName[] = L"ROVOZ.SimDevices.MessageWindow";
}  // namespace

// The user data is cleared first, so messages arriving while DestroyWindow runs find no object and
// fall through to DefWindowProcW.
MessageWindow::~MessageWindow() {
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

bool MessageWindow::Create(Handler handler) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &MessageWindow::Procedure;
    wc.hInstance = com::ModuleInstance();
    wc.lpszClassName = kClassName;
    // A class already registered by an earlier Create is accepted; any other failure returns
    // before the handler is stored.
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    handler_ = std::move(handler);
    hwnd_ = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, com::ModuleInstance(), this);
    return hwnd_ != nullptr;
}

void MessageWindow::UnregisterWindowClass() noexcept { ::UnregisterClassW(kClassName, com::ModuleInstance()); }

LRESULT CALLBACK MessageWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // lpCreateParams is the `this` given to CreateWindowExW; messages that arrive before
        // WM_NCCREATE see null user data and go to DefWindowProcW.
        auto* self = static_cast<MessageWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Only WM_APP through 0xBFFF reach the handler, which covers WM_SIM_DELIVER and WM_SIM_FEED;
    // the handler's messages always return 0.
    if (self && message >= WM_APP && message <= 0xBFFF) {
        try {
            self->handler_(message, wParam, lParam);
        } catch (...) {
            // Nothing crosses into user32; the handler reports its own failures.
        }
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace simcom
