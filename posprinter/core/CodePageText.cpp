#include "CodePageText.h"

#include <windows.h>

#include <climits>

namespace posprinter {
namespace {

constexpr unsigned kEuroPage = 858, kEuroBase = 850;
constexpr wchar_t kEuro = 0x20AC, kDotlessI = 0x0131;  // 858 has the euro where 850 has the dotless i
constexpr char kEuroByte = '\xD5';

std::string Convert(const std::wstring& text, unsigned codePage) {
    if (text.empty() || text.size() > INT_MAX / 4) return {};
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, "?", nullptr);
    if (size <= 0) return std::string(text.size(), '?');  // a code page the system lacks
    std::string narrow(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, narrow.data(), size, "?", nullptr);
    return narrow;
}

// Code page 858 through 850 for a system that lacks it (Wine has no table for 858).
std::string ConvertEuroPage(const std::wstring& text) {
    std::string narrow;
    std::wstring run;
    for (wchar_t c : text) {
        if (c != kEuro) {
            run.push_back(c == kDotlessI ? L'?' : c);
            continue;
        }
        narrow += Convert(run, kEuroBase);
        run.clear();
        narrow.push_back(kEuroByte);
    }
    return narrow + Convert(run, kEuroBase);
}

}  // namespace

std::string ToCodePage(const std::wstring& text, unsigned codePage) {
    if (codePage == kEuroPage && !::IsValidCodePage(kEuroPage)) return ConvertEuroPage(text);
    return Convert(text, codePage);
}

}  // namespace posprinter
