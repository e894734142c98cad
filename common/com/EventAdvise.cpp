/*
 * Connects a sink to a source's connection point for one events interface, keeping the point and
 * cookie so Reset can unadvise later.
 */
#include "EventAdvise.h"

namespace com {

HRESULT EventAdvise::Advise(IUnknown* source, const IID& eventsIid, IUnknown* sink) noexcept {
    // Earlier advice is dropped first; point_ and cookie_ are set only after Advise succeeds, so a
    // failure leaves nothing held.
    Reset();
    if (!source || !sink) return E_POINTER;
    com_ptr<IConnectionPointContainer> container;
    HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.put_void());
    if (FAILED(hr)) return hr;
    com_ptr<IConnectionPoint> point;
    hr = container->FindConnectionPoint(eventsIid, point.put());
    if (FAILED(hr)) return hr;
    DWORD cookie = 0;
    hr = point->Advise(sink, &cookie);
    if (FAILED(hr)) return hr;
    point_ = std::move(point);
    cookie_ = cookie;
    return S_OK;
}

HRESULT EventAdvise::Reset() noexcept {
    if (!point_) return S_FALSE;
    const HRESULT hr = point_->Unadvise(std::exchange(cookie_, 0));
    point_.reset();
    return hr;
}

}  // namespace com
