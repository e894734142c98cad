#include "PrinterControl.h"

#include <oleauto.h>

#include "LateBound.h"
#include "OposNumbers.h"
#include "PosPrinter_h.h"
#include "narrow_text.h"
#include "owned_variant.h"
#include "unique_resource.h"

namespace endtoend {

using namespace opos;

PrinterControl::PrinterControl() {
    thread_.Run([&] {
        created_ = ::CoCreateInstance(CLSID_OPOSPOSPrinter, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      control_.put_void());
    });
}

PrinterControl::~PrinterControl() {
    thread_.Run([&] {
        if (control_) {
            OwnedVariant ignored;
            (void)com::CallByName(control_.get(), L"Close", {}, &ignored.value);  // OPOS_E_CLOSED when not open
        }
        control_.reset();
    });
}

template <typename Call>
long PrinterControl::OnThread(Call call) {
    long rc = OPOS_E_NOSERVICE;
    thread_.Run([&] {
        if (control_) rc = call();
    });
    return rc;
}

long PrinterControl::Method(const wchar_t* name, std::initializer_list<VARIANT> args) {
    return OnThread([&] {
        OwnedVariant result;
        if (FAILED(com::CallByName(control_.get(), name, args, &result.value))) return long{OPOS_E_FAILURE};
        return com::AsLong(result.value, OPOS_E_FAILURE);
    });
}

long PrinterControl::Open(const std::string& deviceName) {
    unique_bstr name(WideBstr(deviceName));
    return Method(L"Open", {com::BstrArg(name.get())});
}

long PrinterControl::PrintNormal(long station, const std::string& text) {
    unique_bstr data(WideBstr(text));
    return Method(L"PrintNormal", {com::LongArg(station), com::BstrArg(data.get())});
}

long PrinterControl::Number(const wchar_t* name) {
    return OnThread([&] {
        OwnedVariant value;
        if (FAILED(com::GetByName(control_.get(), name, &value.value))) return long{OPOS_E_FAILURE};
        return com::AsLong(value.value, OPOS_E_FAILURE);
    });
}

std::string PrinterControl::Text(const wchar_t* name) {
    std::string text = "<no control>";
    thread_.Run([&] {
        OwnedVariant value;
        if (!control_ || FAILED(com::GetByName(control_.get(), name, &value.value)) || V_VT(&value.value) != VT_BSTR)
            text = "<failed>";
        else
            text = NarrowText(V_BSTR(&value.value));
    });
    return text;
}

long PrinterControl::ResultCode() { return Number(L"ResultCode"); }

long PrinterControl::SetNumber(const wchar_t* name, long value) {
    const long put = OnThread([&] {
        return SUCCEEDED(com::PutByName(control_.get(), name, com::LongArg(value))) ? long{OPOS_SUCCESS}
                                                                                  : long{OPOS_E_FAILURE};
    });
    return put == OPOS_SUCCESS ? ResultCode() : put;
}

long PrinterControl::SetEnabled(bool enabled) { return SetNumber(L"DeviceEnabled", enabled ? 1 : 0); }

}  // namespace endtoend
