#include "CodePageText.h"

#include <windows.h>

#include <climits>

namespace posprinter {

std::string ToCodePage(const std::wstring& text, unsigned codePage) {
    if (text.empty() || text.size() > INT_MAX / 4) return {};
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, "?", nullptr);
    if (size <= 0) return std::string(text.size(), '?');  // a code page the system lacks
    std::string narrow(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, narrow.data(), size, "?", nullptr);
    return narrow;
}

}  // namespace posprinter
