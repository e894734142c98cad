#pragma once
// The IDispatch a control object hands to its service object at OpenService: it answers the
// OPOS event methods "SOData", "SODirectIO", "SOError", "SOOutputComplete" and
// "SOStatusUpdate" and raises the matching event to every sink of the control, on the
// control's own thread, with the service's arguments (so a byref response reaches the service).
#include <windows.h>
#include <oaidl.h>

#include "com_ptr.h"

namespace controls {

class EventSource;

class ServiceCallback final : public IDispatch {
public:
    // Delivers to `events` until Detach; calls from another thread than the creating one are
    // refused (RPC_E_WRONG_THREAD), as the apartment requires.
    static com_ptr<ServiceCallback> Create(EventSource& events) noexcept;
    // The control goes; a service that still holds this object reaches nobody.
    void Detach() noexcept { events_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT* argError) override;

private:
    explicit ServiceCallback(EventSource& events) noexcept;
    ~ServiceCallback();

    EventSource* events_;
    DWORD thread_;
    LONG refs_ = 1;  // a service may let go of it on any thread
};

}  // namespace controls
