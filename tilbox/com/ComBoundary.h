#pragma once
// The one place where a service call meets its COM caller: no C++ exception crosses into it.
// The service throws only std::bad_alloc; that becomes the OPOS failure in pRC and ResultCode
// for a method that reports one, else E_OUTOFMEMORY, with a trace line either way.
#include <windows.h>

#include <new>

#include "SerialDraw.h"

namespace tilbox::com {

// Runs call() -> HRESULT for the method named; pRC may be null. Touches the service only when
// the call failed: after a call that succeeded the object may be gone (its last reference can
// go inside WaitForDrawerClose's message pump).
template <typename Call>
HRESULT CallService(CSerialDraw& service, const char* method, long* pRC, Call&& call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        service.FailAtBoundary(method, "out of memory", pRC);
        return pRC ? S_OK : E_OUTOFMEMORY;
    } catch (...) {
        service.FailAtBoundary(method, "unexpected exception", pRC);
        return pRC ? S_OK : E_UNEXPECTED;
    }
}

}  // namespace tilbox::com
