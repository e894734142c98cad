/*
 * Turns an HRESULT, or a failed Invoke's EXCEPINFO, into the message text carried by OleError.
 */
#include "OleError.h"

#include <cstdio>

#include "narrow_text.h"
#include "system_message.h"
#include "unique_resource.h"

namespace vantrel {

std::string SystemErrorText(HRESULT hr) {
    std::string text = SystemMessage(static_cast<DWORD>(hr));
    if (text.empty()) {
        char fallback[32];
        // The fallback is the code as eight zero-padded hexadecimal digits.
        std::snprintf(fallback, sizeof fallback, "Error 0x%08lX", static_cast<unsigned long>(hr));
        text = fallback;
    }
    return text;
}

void ThrowInvokeError(HRESULT hr, EXCEPINFO& info) {
    // The deferred fill-in must run before the strings are read, and applies only when the object
    // raised an exception.
    if (hr == DISP_E_EXCEPTION && info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
    // The BSTRs are handed to owners and info is cleared, so they are freed whichever throw runs
    // and the caller's info keeps no dangling pointers.
    const unique_bstr description(info.bstrDescription);
    const unique_bstr source(info.bstrSource);
    const unique_bstr helpFile(info.bstrHelpFile);
    const SCODE scode = info.scode;
    info = EXCEPINFO{};
    if (hr == DISP_E_EXCEPTION) {
        std::string message = NarrowText(description.get());
        if (!message.empty()) throw OleError(hr, message);
        // No description: the code the control put in scode tells most.
        throw OleError(hr, SystemErrorText(scode ? scode : hr));
    }
    throw OleError(hr, SystemErrorText(hr));
}

}  // namespace vantrel
