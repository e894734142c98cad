#include "EventSource.h"

#include <olectl.h>

namespace controls {

void EventSource::Fire(DISPID id, DISPPARAMS* params) noexcept {
    // A sink may let go of the control from inside its handler: it lives until the round ends.
    const com_ptr<IConnectionPointContainer> keepAlive = com_ptr<IConnectionPointContainer>::share(&container_);
    try {
        // A sink may unadvise, or advise another, from inside its handler.
        std::vector<com_ptr<IDispatch>> sinks;
        for (const auto& entry : sinks_) sinks.push_back(entry.second);
        for (const com_ptr<IDispatch>& sink : sinks) {
            UINT argError = 0;
            (void)sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, nullptr, nullptr, &argError);
        }
    } catch (...) {
        // Out of memory for the copy: the event is lost, the control goes on.
    }
}

HRESULT EventSource::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT EventSource::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = eventsIid_;
    return S_OK;
}

HRESULT EventSource::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container) return E_POINTER;
    container_.AddRef();
    *container = &container_;
    return S_OK;
}

HRESULT EventSource::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    // A sink answers for the source dispinterface, or at least for IDispatch.
    com_ptr<IDispatch> dispatch;
    if (FAILED(sink->QueryInterface(eventsIid_, dispatch.put_void())) &&
        FAILED(sink->QueryInterface(IID_IDispatch, dispatch.put_void())))
        return CONNECT_E_CANNOTCONNECT;
    try {
        sinks_.emplace_back(lastCookie_ + 1, std::move(dispatch));
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    *cookie = ++lastCookie_;
    return S_OK;
}

HRESULT EventSource::Unadvise(DWORD cookie) {
    for (auto entry = sinks_.begin(); entry != sinks_.end(); ++entry) {
        if (entry->first == cookie) {
            sinks_.erase(entry);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT EventSource::EnumConnections(IEnumConnections** connections) {
    if (!connections) return E_POINTER;
    *connections = nullptr;
    return E_NOTIMPL;  // allowed for a connection point; no client of ours lists its sinks
}

}  // namespace controls
