#pragma once
// The generic OPOS control object: IDispatch from its type library's dispinterface, one
// connection point for its source dispinterface, IProvideClassInfo, and every member served by
// its class's member table through the service object. Apartment-threaded, not aggregatable.
#include <windows.h>
#include <ocidl.h>

#include "ControlClass.h"
#include "EventSource.h"
#include "ServiceCallback.h"
#include "ServiceLink.h"

namespace controls {

class ControlObject final : public IDispatch, public IConnectionPointContainer, public IProvideClassInfo {
public:
    static HRESULT Create(const ControlClass& controlClass, IUnknown* outer, REFIID riid, void** ppv) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;

private:
    explicit ControlObject(const ControlClass& controlClass) noexcept;
    ~ControlObject();

    const ControlClass& class_;
    ULONG refs_ = 0;  // apartment-threaded: only the creating thread calls
    EventSource events_;
    com_ptr<ServiceCallback> callback_;
    ServiceLink service_;
};

}  // namespace controls
