/*
 * Carries status changes from the monitor thread to the thread that owns a hidden window, and from
 * there to the control object through IDispatch. DoEvent posts a message to window_ and blocks on
 * fired_. EventWindowProc, running on the window's thread, either fires SOStatusUpdate and marks
 * it delivered, or holds it back; DoEvent then posts it again every 100 ms. A global count shared
 * by all instances registers the window class once and unregisters it with its last user.
 * EventInit must succeed before DoEvent can deliver, Open supplies the control object and turns
 * delivery on, and PreCloseRelease turns it off and wakes a waiting DoEvent.
 */
#include "EventDelivery.h"

#include <wrl/client.h>

#include <mutex>

#include "this_module.h"

namespace tilbox {
namespace {

// The pause before a held-back message is posted again.
constexpr DWORD kRepostPauseMs = 100;

// Guards g_classUsers: the first user registers the window class and the last unregisters it.
std::mutex g_classMutex;
LONG g_classUsers = 0;


// A null handle counts as not set, so DoEvent without an exit event depends only on eventOpen_ and
// the window.
bool IsSet(HANDLE event) { return event && ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

EventDelivery::EventDelivery(TraceLog& log) noexcept : log_(log) {}

EventDelivery::~EventDelivery() {
    // The window is destroyed before the class is released, because UnregisterClass fails while a
    // window of that class still exists.
    window_.reset();
    ReleaseWindowClass();
}

LONG EventDelivery::WindowClassUsers() noexcept {
    std::lock_guard<std::mutex> lock(g_classMutex);
    return g_classUsers;
}

HRESULT EventDelivery::EventInit() noexcept {
    {
        std::lock_guard<std::mutex> lock(g_classMutex);
        if (g_classUsers == 0) {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = &EventWndClassProc;
            // The extra window bytes hold the EventDelivery pointer, which EventWndClassProc
            // stores on WM_CREATE.
            windowClass.cbWndExtra = sizeof(EventDelivery*);
            windowClass.hInstance = ThisModule();
            windowClass.lpszClassName = kEventWindowClass;
            if (!::RegisterClassA(&windowClass)) {
                log_.Error("  EventInit: Failed RegisterClass %lu\n    %s", ::GetLastError());
                return E_UNEXPECTED;
            }
        }
        ++g_classUsers;
        // classHeld_ makes ReleaseWindowClass decrement at most once per instance; when
        // registration fails, neither the count nor the flag changes.
        classHeld_ = true;
    }

    window_.reset(::CreateWindowExA(0, kEventWindowClass, kEventWindowClass, 0, 0, 0, 0, 0, nullptr, nullptr,
                                    ThisModule(), this));
    if (!window_) {
        log_.Error("  EventInit: Failed CreateWindowEx %lu\n    %s", ::GetLastError());
        return E_UNEXPECTED;
    }
    // Manual reset: it stays set until DoEvent resets it before the next post.
    fired_.reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (fired_) doEventMutex_.reset(::CreateMutexA(nullptr, FALSE, nullptr));
    if (!fired_ || !doEventMutex_) {
        // The window stays; DoEvent sees the missing handles and delivers nothing.
        log_.Error("  EventInit: Failed CreateEvent/Mutex %lu\n    %s", ::GetLastError());
        return E_UNEXPECTED;
    }
    return S_OK;
}

void EventDelivery::ReleaseWindowClass() noexcept {
    if (!classHeld_) return;
    classHeld_ = false;
    std::lock_guard<std::mutex> lock(g_classMutex);
    if (--g_classUsers == 0) ::UnregisterClassA(kEventWindowClass, ThisModule());
}

bool EventDelivery::FindEventMethods(IDispatch* controlObject) noexcept {
    struct EventMethod {
        const wchar_t* name;
        const char* narrowName;
        DISPID* dispId;
    };
    const EventMethod methods[] = {{L"SODirectIO", "SODirectIO", &dispidSODirectIO_},
                                   {L"SOStatusUpdate", "SOStatusUpdate", &dispidSOStatusUpdate_}};
    for (const EventMethod& method : methods) {
        LPOLESTR name = const_cast<LPOLESTR>(method.name);
        // A null control object counts as E_POINTER, so the lookup fails on the first name,
        // SODirectIO.
        const HRESULT hr = controlObject
                               ? controlObject->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, method.dispId)
                               : E_POINTER;
        if (FAILED(hr)) {
            log_.Line("-  Failed: Doesn't support %s event methods ", method.narrowName);
            return false;
        }
    }
    return true;
}

void EventDelivery::Open(IDispatch* controlObject) noexcept {
    controlObject_ = controlObject;
    // Open also clears any freeze left from before, so the first held-back check passes.
    freezeEvents_ = 0;
    eventOpen_ = true;
}

void EventDelivery::PreCloseRelease() noexcept {
    log_.Line("*EventPreCloseRelease");
    // eventOpen_ drops before the wake, so a DoEvent woken by it sees the close and stops posting.
    eventOpen_ = false;
    WakeWaitingDelivery();
    EventClose();
}

void EventDelivery::WakeWaitingDelivery() noexcept {
    if (fired_) ::SetEvent(fired_.get());
}

void EventDelivery::EventClose() noexcept {
    log_.Line("*EventClose");
    if (!window_) return;
    MSG message;
    // Removes undispatched messages in the WM_USER..0x7FFF range for this window, so a pending
    // status update is never fired after the close.
    while (::PeekMessageA(&message, window_.get(), WM_USER, 0x7FFF, PM_REMOVE)) {
    }
}

bool EventDelivery::DoEvent(UINT msg, WPARAM wParam, LPARAM lParam, HANDLE exitEvent) noexcept {
    if (!fired_ || !doEventMutex_) {
        // No acknowledgement can be waited for: the service works but raises no events.
        log_.Line("+DoEvent: Msg 0x%X", msg);
        log_.Line("-DoEvent: Msg 0x%X", msg);
        return false;
    }
    ::WaitForSingleObject(doEventMutex_.get(), INFINITE);
    log_.Line("+DoEvent: Msg 0x%X", msg);
    // Both are cleared before the first post, so an acknowledgement left from an earlier delivery
    // cannot count for this one.
    delivered_ = false;
    ::ResetEvent(fired_.get());

    const HANDLE waits[2] = {fired_.get(), exitEvent};
    const DWORD waitCount = exitEvent ? 2 : 1;
    // For example, while events are frozen EventWindowProc sets fired_ without setting delivered_;
    // DoEvent then sleeps 100 ms, resets fired_ and posts again until delivery, close or stop.
    while (eventOpen_ && !IsSet(exitEvent) && window_) {
        log_.Line("*DoEvent: Posting event firing message");
        if (!::PostMessageA(window_.get(), msg, wParam, lParam)) break;  // queue full or window gone
        // Never wait for an acknowledgement once the monitor was told to stop.
        ::WaitForMultipleObjects(waitCount, waits, FALSE, INFINITE);
        if (delivered_) break;
        if (!eventOpen_ || IsSet(exitEvent)) break;
        ::Sleep(kRepostPauseMs);
        ::ResetEvent(fired_.get());
    }

    // The result is copied while the mutex is still held, because the next DoEvent resets
    // delivered_.
    const bool delivered = delivered_;
    log_.Line("-DoEvent: Msg 0x%X", msg);
    ::ReleaseMutex(doEventMutex_.get());
    return delivered;
}

LRESULT CALLBACK EventDelivery::EventWndClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // EventWindowProc throws nothing; once it returns, the object may be gone.
    auto* self = reinterpret_cast<EventDelivery*>(::GetWindowLongPtrA(hwnd, 0));
    // Messages that arrive before WM_CREATE find zero in the extra bytes and go to DefWindowProc.
    if (self && self->EventWindowProc(hwnd, msg, wParam, lParam)) return 0;
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool EventDelivery::EventWindowProc(HWND, UINT msg, WPARAM wParam, LPARAM) noexcept {
    if (msg != WM_SO_STATUSUPDATE) return false;
    // A frozen or closed delivery still sets fired_ so that DoEvent wakes, but delivered_ stays
    // false.
    if (!eventOpen_ || freezeEvents_ != 0) {
        // Held back: DoEvent posts it again.
        ::SetEvent(fired_.get());
        return true;
    }
    // Released last: when the control object gave up the object inside the event, it goes
    // here, and nothing touches it afterwards.
    const Microsoft::WRL::ComPtr<IUnknown> keepAlive(owner_);
    log_.Line("*EventWindowProc: Firing StatusUpdateEvent");
    FireStatusUpdate(static_cast<long>(wParam));
    // Set even when FireStatusUpdate had no control object to call, so DoEvent stops posting
    // again.
    delivered_ = true;
    ::SetEvent(fired_.get());
    return true;
}

void EventDelivery::FireStatusUpdate(long status) noexcept {
    if (!controlObject_) return;
    VARIANT argument;
    ::VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = status;
    // One positional argument and no named arguments.
    DISPPARAMS parameters{&argument, nullptr, 1, 0};
    VARIANT result;
    ::VariantInit(&result);
    // The control object's answer is not looked at: the event counts as delivered.
    (void)controlObject_->Invoke(dispidSOStatusUpdate_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                                 &result, nullptr, nullptr);
    ::VariantClear(&result);
}

}  // namespace tilbox
