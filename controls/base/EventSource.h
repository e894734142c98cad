#pragma once
// The connection point of a control object's source dispinterface: any number of sinks, each
// under its own cookie, and the firing of one event to all of them.
#include <windows.h>
#include <ocidl.h>

#include <utility>
#include <vector>

#include "com_ptr.h"

namespace controls {

class EventSource final : public IConnectionPoint {
public:
    // Lives inside `container`, whose reference count it shares.
    EventSource(IConnectionPointContainer& container, const IID& eventsIid) noexcept
        : container_(container), eventsIid_(eventsIid) {}
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    // Calls event `id` on every sink advised now, with the same arguments: a byref argument one
    // sink writes is what the next sink and the caller see. Sinks' failures are theirs.
    void Fire(DISPID id, DISPPARAMS* params) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return container_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return container_.Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

private:
    IConnectionPointContainer& container_;
    IID eventsIid_;
    std::vector<std::pair<DWORD, com_ptr<IDispatch>>> sinks_;  // apartment-threaded: one thread
    DWORD lastCookie_ = 0;
};

}  // namespace controls
