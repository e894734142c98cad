/*
 * Every failure with a HRESULT reaches the caller as an OPOS code. While open, ResultCode is
 * either the control's own stored code or the service's PIDX_ResultCode.
 */
#include "ServiceLink.h"

#include <oleauto.h>

#include "LateBound.h"
#include "OposNumbers.h"
#include "owned_variant.h"
#include "ServiceKey.h"
#include "unique_resource.h"

namespace controls {

using namespace opos;
using com::AsLong;
using com::CallByName;

ServiceLink::~ServiceLink() {
    // The result of CloseService is discarded, because a destructor has nowhere to report it.
    if (IsOpen()) (void)Close();  // an owner that forgot Close must not leave the device running
}

long ServiceLink::Failed(HRESULT hr) noexcept {
    // An unknown name or missing member means the service lacks that method, so ResetStatistics on
    // a service without it gives OPOS_E_NOSERVICE; any other HRESULT gives OPOS_E_FAILURE.
    return Own(hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND ? OPOS_E_NOSERVICE : OPOS_E_FAILURE);
}

long ServiceLink::Open(const std::wstring& deviceName, IDispatch* callback) {
    if (IsOpen()) return Own(OPOS_E_ILLEGAL);
    // Cleared first, so an earlier attempt's OpenResult is not reported when this Open fails
    // before GetOpenResult is reached.
    openResult_ = 0;
    std::wstring progId;
    // A key lookup failure returns its OPOS_E_NOEXIST or OPOS_E_NOSERVICE unchanged.
    if (const long rc = ServiceProgId(deviceClass_, deviceName, &progId); rc != OPOS_SUCCESS) return rc;
    CLSID clsid{};
    if (FAILED(::CLSIDFromProgID(progId.c_str(), &clsid))) return OPOS_E_NOSERVICE;
    com_ptr<IDispatch> service;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                  service.put_void())))
        return OPOS_E_NOSERVICE;

    unique_bstr deviceClass(::SysAllocString(deviceClass_.c_str()));
    unique_bstr name(::SysAllocStringLen(deviceName.data(), static_cast<UINT>(deviceName.size())));
    if (!deviceClass || !name) return OPOS_E_FAILURE;
    OwnedVariant opened;
    // An HRESULT failure, as from an object without OpenService, drops the created object when
    // `service` goes out of scope.
    if (FAILED(CallByName(service.get(), L"OpenService",
                          {com::BstrArg(deviceClass.get()), com::BstrArg(name.get()), com::DispatchArg(callback)},
                          &opened.value)))
        return OPOS_E_NOSERVICE;  // not an OPOS service object
    const long rc = AsLong(opened.value, OPOS_E_FAILURE);

    OwnedVariant openResult;
    // GetOpenResult is asked even when OpenService returned an error code, so OpenResult still
    // explains a refused open afterwards.
    if (SUCCEEDED(CallByName(service.get(), L"GetOpenResult", {}, &openResult.value)))
        openResult_ = AsLong(openResult.value, 0);
    // A failed open leaves service_ empty, so IsOpen stays false and the control keeps its closed
    // answers.
    if (rc != OPOS_SUCCESS) return rc;  // the service object goes with `service`
    service_ = std::move(service);
    ownResult_.reset();
    return OPOS_SUCCESS;
}

long ServiceLink::Close() {
    if (!IsOpen()) return OPOS_E_CLOSED;
    OwnedVariant closed;
    const HRESULT hr = CallByName(service_.get(), L"CloseService", {}, &closed.value);
    // The service is released whether or not CloseService succeeded, so Close always ends closed.
    service_.reset();
    ownResult_.reset();
    return FAILED(hr) ? OPOS_E_FAILURE : AsLong(closed.value, OPOS_E_FAILURE);
}

long ServiceLink::Call(const wchar_t* method, DISPPARAMS* args) {
    if (!IsOpen()) return Own(OPOS_E_CLOSED);
    // Cleared before the call, so a later ResultCode goes to the service unless this call fails.
    ownResult_.reset();
    OwnedVariant rc;
    const HRESULT hr = com::InvokeByName(service_.get(), method, DISPATCH_METHOD, args, &rc.value);
    if (FAILED(hr)) return Failed(hr);
    return AsLong(rc.value, OPOS_E_FAILURE);
}

long ServiceLink::GetNumber(long index) {
    if (!IsOpen()) return 0;
    OwnedVariant value;
    if (FAILED(CallByName(service_.get(), L"GetPropertyNumber", {com::LongArg(index)}, &value.value))) return 0;
    return AsLong(value.value, 0);
}

BSTR ServiceLink::GetString(long index) {
    if (IsOpen()) {
        OwnedVariant value;
        // The value is converted to a BSTR in place, so a number from the service still comes back
        // as text.
        if (SUCCEEDED(CallByName(service_.get(), L"GetPropertyString", {com::LongArg(index)}, &value.value)) &&
            SUCCEEDED(::VariantChangeType(&value.value, &value.value, 0, VT_BSTR)))
            return std::exchange(V_BSTR(&value.value), nullptr);
    }
    return ::SysAllocString(L"");
}

long ServiceLink::SetNumber(long index, long value) {
    if (!IsOpen()) return Own(OPOS_E_CLOSED);
    ownResult_.reset();
    const HRESULT hr = CallByName(service_.get(), L"SetPropertyNumber", {com::LongArg(index), com::LongArg(value)},
                                  nullptr);
    if (FAILED(hr)) return Failed(hr);
    // ownResult_ was cleared above, so this reads the service's PIDX_ResultCode after the set.
    return ResultCode();
}

long ServiceLink::SetString(long index, BSTR value) {
    if (!IsOpen()) return Own(OPOS_E_CLOSED);
    ownResult_.reset();
    const HRESULT hr = CallByName(service_.get(), L"SetPropertyString", {com::LongArg(index), com::BstrArg(value)},
                                  nullptr);
    if (FAILED(hr)) return Failed(hr);
    return ResultCode();
}

long ServiceLink::ResultCode() {
    if (!IsOpen()) return OPOS_E_CLOSED;
    if (ownResult_) return *ownResult_;
    return GetNumber(PIDX_ResultCode);
}

long ServiceLink::ResultCodeExtended() {
    // A code the control produced itself has no extended code, so the answer is 0.
    if (!IsOpen() || ownResult_) return 0;
    return GetNumber(PIDX_ResultCodeExtended);
}

long ServiceLink::State() { return IsOpen() ? GetNumber(PIDX_State) : OPOS_S_CLOSED; }

}  // namespace controls
