#pragma once
// The sink a control object raises its events into. It answers for the control's source
// interface (and IDispatch) and counts its references, since a vendor's control may hold on to
// it past Unadvise; it turns the DISPID of each call into the member's name through the
// source's type information and hands "DataEvent", "ErrorEvent" and "StatusUpdateEvent" to the
// form's handlers; other events are accepted and ignored.
#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>
#include <wrl/client.h>

#include "ControlEvents.h"
#include "EventAdvise.h"
#include "ControlEventSource.h"

namespace vantrel {

class EventSink final : public IDispatch {
public:
    EventSink(EventSourceInfo source, ControlEvents handlers);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT* argError) override;

    // Drops the handlers: a control that still calls after its owner went reaches nothing.
    void Detach() noexcept { handlers_ = {}; }

private:
    ~EventSink() = default;
    void Dispatch(const std::string& name, DISPPARAMS& params);

    LONG refs_ = 1;  // single-threaded apartment: only the UI thread calls
    EventSourceInfo source_;
    ControlEvents handlers_;
};

// Advises a sink on the control's connection point for the source interface; the cookie is
// unadvised when this goes.
class EventConnection {
public:
    EventConnection() = default;
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection() { Disconnect(); }

    [[nodiscard]] HRESULT Connect(IDispatch* control, const CLSID& clsid, ControlEvents handlers);
    void Disconnect() noexcept;
    const IID& SourceIid() const noexcept { return iid_; }

private:
    com::EventAdvise advise_;
    Microsoft::WRL::ComPtr<EventSink> sink_;
    IID iid_ = IID_NULL;
};

}  // namespace vantrel
