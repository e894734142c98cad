#pragma once
// A sink advised on a connection point, owned: the destructor unadvises, so a forgotten
// Unadvise cannot happen.
#include <windows.h>
#include <ocidl.h>

#include "com_ptr.h"

namespace com {

class EventAdvise {
public:
    EventAdvise() noexcept = default;
    EventAdvise(EventAdvise&& other) noexcept
        : point_(std::move(other.point_)), cookie_(std::exchange(other.cookie_, 0)) {}
    EventAdvise& operator=(EventAdvise&& other) noexcept {
        if (this != &other) {
            Reset();
            point_ = std::move(other.point_);
            cookie_ = std::exchange(other.cookie_, 0);
        }
        return *this;
    }
    ~EventAdvise() { Reset(); }

    // Advises sink on source's connection point for eventsIid.
    HRESULT Advise(IUnknown* source, const IID& eventsIid, IUnknown* sink) noexcept;
    // Unadvises now; the HRESULT of Unadvise, S_FALSE when nothing was advised.
    HRESULT Reset() noexcept;

    DWORD Cookie() const noexcept { return cookie_; }

private:
    com_ptr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

}  // namespace com
