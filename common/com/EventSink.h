#pragma once
// The receiving end of a connection point: an IDispatch that answers for IUnknown, IDispatch
// and the events dispinterface it was made for, and gets the events through Invoke, which a
// subclass writes. It lives as long as its owner keeps it (no reference counting): the owner
// unadvises it (EventAdvise) before it goes.
#include <windows.h>
#include <oaidl.h>

namespace com {

class EventSink : public IDispatch {
public:
    explicit EventSink(const IID& eventsIid) noexcept : eventsIid_(eventsIid) {}
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == eventsIid_) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    // Events come by DISPID; nobody asks a sink for names.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

protected:
    ~EventSink() = default;

private:
    IID eventsIid_;
};

}  // namespace com
