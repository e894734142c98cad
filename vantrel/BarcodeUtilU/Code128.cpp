/*
 * Turns digits into Code 128 symbol values in the OPOS nibble form, where each value becomes two
 * characters, '0' plus its high half byte and '0' plus its low half byte. MakeCode128Nibbles
 * checks the digits and may add a GS1 check digit. It then packs digit pairs through
 * DigitsToCode128C and sends an odd last digit through CharsToCode128A. Finally it puts START C,
 * START A or CODE A in front. FitLength and HexToNibbles shape short fixed-width text, and
 * IsAllDigits checks the digit inputs.
 */
#include "BarcodeUtilU.h"

#include <algorithm>

namespace vantrel {

namespace {

// Code 128 symbol values in nibble form.
constexpr char kStartA[] = "67";  // 103
constexpr char kStartC[] = "69";  // 105
constexpr char kCodeA[] = "65";   // 101
// Set A covers the characters 32..95 as the values 0..63.
constexpr unsigned char kFirstSetA = 32;
constexpr unsigned char kLastSetA = 95;

// OPOS nibble form: each half byte h becomes the character '0' + h.
void AppendNibbles(std::string& out, unsigned value) {
    // Example: 105 is 0x69 and gives "69"; a half byte of 10..15 gives ':'..'?', so 0x3A gives
    // "3:".
    out += static_cast<char>('0' + ((value >> 4) & 0x0F));
    out += static_cast<char>('0' + (value & 0x0F));
}

}  // namespace

bool IsAllDigits(const std::string& text) noexcept {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::string FitLength(const std::string& text, int len, bool atLeft) {
    std::string result = Trim(text);
    // A zero or negative length gives an empty result.
    const std::size_t width = len > 0 ? static_cast<std::size_t>(len) : 0;
    // Example: "12345" at width 2 keeps "45" when atLeft and "12" otherwise; "7" at width 3 gives
    // "007" when atLeft.
    if (result.size() > width) {
        if (atLeft)
            result.erase(0, result.size() - width);
        else
            result.resize(width);
    } else if (result.size() < width) {
        result.insert(atLeft ? 0 : result.size(), width - result.size(), '0');
    }
    return result;
}

std::string HexToNibbles(const std::string& hex) {
    // Example: "A" is fitted to "0A" and comes out as "0:", the nibble form of 0x0A.
    std::string result = FitLength(hex, 2, true);
    for (char& ch : result) {
        const auto code = static_cast<unsigned char>(ch);
        if (code > '9')
            ch = static_cast<char>(code - 7);  // 'A'..'F' become ':'..'?'
        else if (code < '0')
            ch = '0';
    }
    return result;
}

int DigitsToCode128C(std::string& digits) noexcept {
    try {
        const std::string pairs = Trim(digits);
        // An empty input passes and becomes empty output with result 0; an odd count or a
        // non-digit gives -1.
        if (pairs.size() % 2 != 0 || (!pairs.empty() && !IsAllDigits(pairs))) return -1;
        std::string nibbles;
        nibbles.reserve(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); i += 2)
            AppendNibbles(nibbles, static_cast<unsigned>((pairs[i] - '0') * 10 + (pairs[i + 1] - '0')));
        digits = std::move(nibbles);
        return 0;
    } catch (...) {
        return -1;
    }
}

int CharsToCode128A(std::string& text) noexcept {
    try {
        std::string nibbles;
        nibbles.reserve(text.size() * 2);
        for (const char ch : text) {
            const auto code = static_cast<unsigned char>(ch);
            if (code < kFirstSetA || code > kLastSetA) return -1;
            // Example: 'A' (65) is the value 33 = 0x21, giving "21"; the digit '5' (53) is 21 =
            // 0x15, giving "15".
            AppendNibbles(nibbles, code - kFirstSetA);
        }
        text = std::move(nibbles);
        return 0;
    } catch (...) {
        return -1;
    }
}

int MakeCode128Nibbles(std::string& data, bool addCheck, const std::string& sets) noexcept {
    // Every failure, thrown exceptions included, returns -1 before `data` is assigned, so the
    // caller's text stays as it was.
    try {
        std::string digits = Trim(data);
        if (!IsAllDigits(digits)) return -1;
        const bool useC = sets.find('C') != std::string::npos;
        const bool useA = sets.find('A') != std::string::npos;
        if (!useC && !useA) return -1;
        if (addCheck) {
            std::string check;
            if (!CalcCheckDigit(digits, check)) return -1;
            digits += check;
        }

        // Set C packs pairs; an odd digit out is sent in set A.
        std::string tail;
        // Example: "12345" with sets "CA" leaves "1234" for set C and the tail "5" for set A; with
        // set C alone an odd count fails.
        if (useC && digits.size() % 2 != 0) {
            if (!useA) return -1;
            tail.assign(1, digits.back());
            digits.pop_back();
        }
        if (useC) {
            // Empty digits here mean the input was a single digit, now held in the tail; that case
            // fails only if the tail is empty too.
            if (digits.empty() ? tail.empty() : DigitsToCode128C(digits) != 0) return -1;
            if (useA && !tail.empty() && CharsToCode128A(tail) != 0) return -1;
        } else if (CharsToCode128A(digits) != 0) {
            return -1;
        }

        std::string symbols;
        if (useC) {
            // With no set C digits, the tail starts the symbol with START A; after set C digits it
            // needs CODE A.
            const char* switchToA = kStartA;
            if (!digits.empty()) {
                symbols = kStartC + digits;
                switchToA = kCodeA;
            }
            // Example: "12345" with "CA" becomes "69" + "0<22" + "65" + "15".
            if (useA && !tail.empty()) symbols += switchToA + tail;
        } else {
            symbols = kStartA + digits;
        }
        data = std::move(symbols);
        return 0;
    } catch (...) {
        return -1;
    }
}

}  // namespace vantrel
