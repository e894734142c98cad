/*
 * Registers a window class whose procedure passes command, notify and owner-draw messages from
 * child controls up to the top-level window, leaving all others to default handling.
 */
#include "ContainerWindow.h"

#include <windows.h>

namespace vantrel {
namespace {

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
        // GA_ROOT skips any nesting of containers, and the root's answer goes back to the sender.
        return ::SendMessageA(::GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    default:
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

bool RegisterContainerClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ContainerProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // A system color brush belongs to the system, so the class never frees it.
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kContainerClass;
    // An already registered class counts as success, so repeated calls return true.
    return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace vantrel
