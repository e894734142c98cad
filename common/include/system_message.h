#pragma once
// The system's message text for a Win32 error or an HRESULT, without its closing line break;
// "" when the system has none (each caller says what stands in for it then).
#include <windows.h>

#include <string>

#include "unique_resource.h"

inline std::string SystemMessage(DWORD code, DWORD languageId = 0) {
    struct local_free {
        void operator()(HLOCAL memory) const noexcept { ::LocalFree(memory); }
    };
    using unique_local = unique_resource<HLOCAL, local_free, resource_detail::null_value<HLOCAL>>;

    LPSTR buffer = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        languageId, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    const unique_local owner(buffer);
    std::string text = (length != 0 && buffer != nullptr) ? std::string(buffer, length) : std::string();
    // System texts end in CR LF; the line break belongs to the caller's line, not to the text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}
