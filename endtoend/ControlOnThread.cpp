/*
 * Every public call runs on the control's own thread through thread_.Run, because the control
 * object was created there. The ...Here methods assume they are already on that thread and make
 * the late-bound call directly. A failed COM call becomes OPOS_E_FAILURE, and a missing control
 * becomes OPOS_E_NOSERVICE through OnThread.
 */
#include "ControlOnThread.h"

#include <oleauto.h>

#include "LateBound.h"
#include "narrow_text.h"
#include "owned_variant.h"
#include "unique_resource.h"

namespace endtoend {

using namespace opos;

ControlOnThread::ControlOnThread(const CLSID& clsid) {
    thread_.Run([&] {
        // On failure, control_ stays empty and the HRESULT stays in created_ for CreateResult.
        created_ = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control_.put_void());
    });
}

ControlOnThread::~ControlOnThread() {
    thread_.Run([&] {
        if (control_) (void)CallHere(L"Close", {});  // OPOS_E_CLOSED when not open
        // The control is released on the thread that created it.
        control_.reset();
    });
}

long ControlOnThread::CallHere(const wchar_t* name, std::initializer_list<VARIANT> args) {
    OwnedVariant result;
    if (FAILED(com::CallByName(control_.get(), name, args, &result.value))) return OPOS_E_FAILURE;
    // A result that is not numeric also reads as OPOS_E_FAILURE.
    return com::AsLong(result.value, OPOS_E_FAILURE);
}

long ControlOnThread::PutHere(const wchar_t* name, VARIANT value) {
    if (FAILED(com::PutByName(control_.get(), name, value))) return OPOS_E_FAILURE;
    OwnedVariant rc;
    // A property put returns no OPOS code, so ResultCode is read straight afterwards, on the same
    // thread.
    if (FAILED(com::GetByName(control_.get(), L"ResultCode", &rc.value))) return OPOS_E_FAILURE;
    return com::AsLong(rc.value, OPOS_E_FAILURE);
}

long ControlOnThread::Method(const wchar_t* name, std::initializer_list<VARIANT> args) {
    return OnThread([&] { return CallHere(name, args); });
}

long ControlOnThread::Open(const std::string& deviceName) {
    // The BSTR lives until Method returns, which covers the whole call.
    unique_bstr name(WideBstr(deviceName));
    return Method(L"Open", {com::BstrArg(name.get())});
}

long ControlOnThread::SetEnabled(bool enabled) {
    return OnThread([&] { return PutHere(L"DeviceEnabled", com::BoolArg(enabled)); });
}

}  // namespace endtoend
