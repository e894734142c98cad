/*
 * Splits one feed line at spaces, tabs, CR and LF into a verb, the trimmed rest and the rest's
 * words. Words are parsed as decimal numbers only when asked.
 */
#include "FeedText.h"

#include <cerrno>
#include <cwchar>

namespace sim {
namespace {
constexpr wchar_t kBlanks[] = L" \t\r\n";
}  // namespace

FeedText::FeedText(const std::wstring& line) {
    const size_t start = line.find_first_not_of(kBlanks);
    // A blank line leaves verb, rest and words all empty.
    if (start == std::wstring::npos) return;
    const size_t verbEnd = line.find_first_of(kBlanks, start);
    verb_ = line.substr(start, verbEnd - start);
    if (verbEnd == std::wstring::npos) return;
    const size_t restStart = line.find_first_not_of(kBlanks, verbEnd);
    if (restStart == std::wstring::npos) return;
    // Inner blanks of the rest stay as typed; only its ends are trimmed.
    rest_ = line.substr(restStart, line.find_last_not_of(kBlanks) - restStart + 1);
    for (size_t at = 0; at < rest_.size();) {
        const size_t end = rest_.find_first_of(kBlanks, at);
        words_.push_back(rest_.substr(at, end - at));
        // Because the rest ends in a non-blank, find_first_not_of after a blank always lands on
        // the next word.
        at = end == std::wstring::npos ? rest_.size() : rest_.find_first_not_of(kBlanks, end);
    }
}

bool FeedText::Number(size_t i, long* value) const {
    if (i >= words_.size()) return false;
    const wchar_t* text = words_[i].c_str();
    wchar_t* end = nullptr;
    // errno is reset so that ERANGE reflects only this call. A partial parse such as "12g" fails
    // and leaves *value unchanged.
    errno = 0;
    const long number = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0' || errno == ERANGE) return false;
    *value = number;
    return true;
}

}  // namespace sim
