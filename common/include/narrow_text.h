#pragma once
// Wide text from a COM caller to narrow text in the ANSI code page of the calling thread's
// locale, and back: a caller that set its thread locale gets its own code page.
#include <windows.h>
#include <oleauto.h>

#include <climits>
#include <string>

inline std::string NarrowText(const wchar_t* wide, int length) {
    if (!wide || length <= 0) return {};
    const int size = ::WideCharToMultiByte(CP_THREAD_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, wide, length, text.data(), size, nullptr, nullptr);
    return text;
}

// A BSTR carries its own length; a null BSTR is the empty text.
inline std::string NarrowText(BSTR text) {
    return NarrowText(text, text ? static_cast<int>(::SysStringLen(text)) : 0);
}

// A new BSTR of narrow text in the thread's ANSI code page; the caller frees it. The empty text gives
// an empty BSTR, not a null one; null only when memory ran out.
inline BSTR WideBstr(const std::string& text) {
    if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) return ::SysAllocStringLen(nullptr, 0);
    const int length = static_cast<int>(text.size());
    const int size = ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0);
    if (size <= 0) return ::SysAllocStringLen(nullptr, 0);
    BSTR wide = ::SysAllocStringLen(nullptr, static_cast<UINT>(size));
    if (wide) ::MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, wide, size);
    return wide;
}
