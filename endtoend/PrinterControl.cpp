/*
 * Gives the tests by-name access to the control object created from CLSID_OPOSPOSPrinter. Every
 * call runs on the control's own thread through OnThread or thread_.Run. Methods go through
 * Method, reads through GetByName, and writes through PutHere.
 */
#include "PrinterControl.h"

#include <oleauto.h>

#include "LateBound.h"
#include "PosPrinter_h.h"
#include "narrow_text.h"
#include "owned_variant.h"
#include "unique_resource.h"

namespace endtoend {

using namespace opos;

PrinterControl::PrinterControl() : ControlOnThread(CLSID_OPOSPOSPrinter) {}

long PrinterControl::PrintNormal(long station, const std::string& text) {
    // The narrow text becomes a BSTR that `data` owns, so it stays alive until Method returns.
    unique_bstr data(WideBstr(text));
    return Method(L"PrintNormal", {com::LongArg(station), com::BstrArg(data.get())});
}

long PrinterControl::Number(const wchar_t* name) {
    return OnThread([&] {
        OwnedVariant value;
        // A failed get gives OPOS_E_FAILURE; otherwise AsLong converts the variant, also falling
        // back to OPOS_E_FAILURE.
        if (FAILED(com::GetByName(control_.get(), name, &value.value))) return long{OPOS_E_FAILURE};
        return com::AsLong(value.value, OPOS_E_FAILURE);
    });
}

std::string PrinterControl::Text(const wchar_t* name) {
    std::string text = "<no control>";
    thread_.Run([&] {
        OwnedVariant value;
        // On the thread, a missing control, a failed get, or a value that is not a BSTR all give
        // "<failed>"; only a BSTR is narrowed into the result.
        if (!control_ || FAILED(com::GetByName(control_.get(), name, &value.value)) || V_VT(&value.value) != VT_BSTR)
            text = "<failed>";
        else
            text = NarrowText(V_BSTR(&value.value));
    });
    return text;
}

long PrinterControl::SetNumber(const wchar_t* name, long value) {
    return OnThread([&] { return PutHere(name, com::LongArg(value)); });
}

}  // namespace endtoend
