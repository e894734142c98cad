/*
 * Single-byte text helpers for the barcode code: trimming bytes up to ' ', collapsing repeated
 * separators, counting a character, and strict decimal parsing into int.
 */
#include "BarcodeUtilU.h"

#include <algorithm>
#include <limits>

namespace vantrel {

namespace {

bool IsBlank(char ch) noexcept { return static_cast<unsigned char>(ch) <= ' '; }

}  // namespace

std::string Trim(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    // base() points just past the last non-blank byte; for all-blank text first is end and last is
    // begin, so first < last fails and the result is empty.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string CollapseRepeats(const std::string& text, const std::string& sep) {
    if (sep.empty()) return text;
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // compare checks at most the bytes that remain, so a partial separator at the end is
        // copied as it is. Example: "a,,,b" with "," gives "a,b".
        if (text.compare(pos, sep.size(), sep) == 0) {
            result += sep;
            pos += sep.size();
            while (text.compare(pos, sep.size(), sep) == 0) pos += sep.size();
        } else {
            result += text[pos++];
        }
    }
    return result;
}

std::size_t CountChar(const std::string& text, char ch) noexcept {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), ch));
}

bool ParseInt(const std::string& text, int& value) noexcept {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) pos = 1;
    // An empty text or a lone sign has no digits and fails.
    if (pos == text.size()) return false;
    // The magnitude may reach 2^31 so that INT_MIN itself reads; anything more stops at once.
    constexpr long long kMin = std::numeric_limits<int>::min();
    constexpr long long kMax = std::numeric_limits<int>::max();
    long long magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char ch = text[pos];
        if (ch < '0' || ch > '9') return false;
        magnitude = magnitude * 10 + (ch - '0');
        // Checking after each digit keeps the long long from overflowing. Example: "-2147483648"
        // reaches 2147483648 and still reads, while "2147483648" is refused by the kMax test
        // below.
        if (magnitude > -kMin) return false;
    }
    const long long result = negative ? -magnitude : magnitude;
    if (result > kMax) return false;
    value = static_cast<int>(result);
    return true;
}

}  // namespace vantrel
