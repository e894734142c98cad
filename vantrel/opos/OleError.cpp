#include "OleError.h"

#include <cstdio>

#include "narrow_text.h"
#include "unique_resource.h"

namespace vantrel {

std::string SystemErrorText(HRESULT hr) {
    char* buffer = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(hr), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length ? std::string(buffer, length) : std::string();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.empty()) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Error 0x%08lX", static_cast<unsigned long>(hr));
        text = fallback;
    }
    return text;
}

void ThrowInvokeError(HRESULT hr, EXCEPINFO& info) {
    if (hr == DISP_E_EXCEPTION && info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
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
