#pragma once
// Delivers status updates to the control object on the thread that created the service:
// the status monitor posts to a hidden window owned by that thread and waits until the
// window procedure has called "SOStatusUpdate" (or the delivery was given up).
#include <windows.h>
#include <oaidl.h>

#include <atomic>

#include "TraceLog.h"
#include "unique_resource.h"

namespace tilbox {

constexpr UINT WM_SO_STATUSUPDATE = WM_USER + 104;  // 1128
constexpr char kEventWindowClass[] = "ZEL_CashDrawer_Tilbox";

class EventDelivery {
public:
    explicit EventDelivery(TraceLog& log) noexcept;
    ~EventDelivery();
    EventDelivery(const EventDelivery&) = delete;
    EventDelivery& operator=(const EventDelivery&) = delete;

    // The COM object this belongs to. The control object may let its last reference go from
    // inside SOStatusUpdate; a reference held across the call keeps the object until the
    // window procedure is done with it. Null: nothing to hold (the service without COM).
    void SetLifetimeOwner(IUnknown* owner) noexcept { owner_ = owner; }

    // The window, the acknowledgement event and the mutex, on the creating thread.
    // S_OK, or E_UNEXPECTED with the event path left unusable (the service still works).
    HRESULT EventInit() noexcept;

    // Asks the control object for "SODirectIO" and "SOStatusUpdate"; false at the first unknown.
    [[nodiscard]] bool FindEventMethods(IDispatch* controlObject) noexcept;
    // After a successful open: deliver to this control object, events not frozen.
    void Open(IDispatch* controlObject) noexcept;
    // CloseService: stop delivering, wake a waiting DoEvent, drop queued event messages.
    void PreCloseRelease() noexcept;
    // The disable: wakes a DoEvent that waits for an acknowledgement.
    void WakeWaitingDelivery() noexcept;

    // On the status monitor's thread. Returns once delivered (true), or given up (false)
    // because events were closed, exitEvent (the monitor's stop signal) is set, or there is
    // no event path.
    bool DoEvent(UINT msg, WPARAM wParam, LPARAM lParam, HANDLE exitEvent) noexcept;

    long FreezeEvents() const noexcept { return freezeEvents_; }
    void SetFreezeEvents(long value) noexcept { freezeEvents_ = value; }
    bool IsOpen() const noexcept { return eventOpen_; }
    IDispatch* ControlObject() const noexcept { return controlObject_; }
    DISPID DirectIODispId() const noexcept { return dispidSODirectIO_; }
    DISPID StatusUpdateDispId() const noexcept { return dispidSOStatusUpdate_; }
    HWND Window() const noexcept { return window_.get(); }

    // The window class lives from the first event window of the process to the last.
    static LONG WindowClassUsers() noexcept;

private:
    static LRESULT CALLBACK EventWndClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool EventWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    void FireStatusUpdate(long status) noexcept;
    void EventClose() noexcept;
    void ReleaseWindowClass() noexcept;

    TraceLog& log_;
    unique_hwnd window_;
    unique_handle fired_;         // _hEventFired: manual reset, set on every acknowledgement
    unique_handle doEventMutex_;  // _hMutex_DoEvent: one DoEvent at a time
    bool classHeld_ = false;
    std::atomic<bool> eventOpen_{false};  // _bEventOpen
    std::atomic<bool> delivered_{false};  // _bFired
    std::atomic<long> freezeEvents_{0};
    IDispatch* controlObject_ = nullptr;  // not referenced: the control object owns the service
    IUnknown* owner_ = nullptr;           // not referenced: it owns this
    DISPID dispidSODirectIO_ = DISPID_UNKNOWN;
    DISPID dispidSOStatusUpdate_ = DISPID_UNKNOWN;
};

}  // namespace tilbox
