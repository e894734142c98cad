/*
 * Creates a control object by CLSID, in process or out of process, and advises its event handlers.
 * Either failure is thrown as an OleError with the system text.
 */
#include "OposControl.h"

#include "OleError.h"

namespace vantrel {

std::unique_ptr<OposControl> OposControl::Create(const ControlClass& type) {
    Microsoft::WRL::ComPtr<IDispatch> object;
    const HRESULT hr = ::CoCreateInstance(type.clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                          IID_PPV_ARGS(&object));
    if (FAILED(hr)) throw OleError(hr, SystemErrorText(hr));
    // The constructor is private, so the object is built with new rather than make_unique.
    return std::unique_ptr<OposControl>(new OposControl(type, MemberCalls(object)));
}

void OposControl::HookEvents(ControlEvents handlers) {
    const HRESULT hr = events_.Connect(members_.Object(), type_.clsid, std::move(handlers));
    if (FAILED(hr)) throw OleError(hr, SystemErrorText(hr));
}

}  // namespace vantrel
