#pragma once
// One C++ object per window: the window procedure thunk finds the object through the pointer
// stored at WM_NCCREATE and hands every message to its HandleMessage. A derived class creates
// its window with Create(); the window goes with the object, or earlier when the user closes it.
#include <windows.h>

class WindowBase {
public:
    WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;
    virtual ~WindowBase() {
        if (hwnd_) {
            ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);  // no message reaches a half-destroyed object
            ::DestroyWindow(hwnd_);
        }
    }

    HWND Handle() const noexcept { return hwnd_; }

    // Registers the class once per process and module (a second registration is harmless).
    static bool RegisterClassOnce(const char* className, HBRUSH background, HICON icon = nullptr) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &WindowBase::Thunk;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = className;
        return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }

protected:
    HWND Create(const char* className, const char* caption, DWORD style, DWORD exStyle, int x, int y,
                int width, int height, HWND parent, HMENU menu) {
        return ::CreateWindowExA(exStyle, className, caption, style, x, y, width, height, parent, menu,
                                 ::GetModuleHandleA(nullptr), this);
    }

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::DefWindowProcA(hwnd_, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK Thunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            self->hwnd_ = hwnd;
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (!self) return ::DefWindowProcA(hwnd, message, wParam, lParam);
        const LRESULT result = self->HandleMessage(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return result;
    }

    HWND hwnd_ = nullptr;
};
