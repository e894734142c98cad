/*
 * Checks GS1 check digits and derives a scanner's barcode type and label text from scan data, as
 * plain string functions.
 */
#include "ScanLabel.h"

#include "OposScanner.h"

namespace sim {
namespace {
bool AllDigits(const std::wstring& text) {
    for (wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    // Empty text does not count as all digits.
    return !text.empty();
}
}  // namespace

bool HasGs1CheckDigit(const std::wstring& digits) {
    if (digits.size() < 2 || !AllDigits(digits)) return false;
    // Weights 3 and 1 from the digit next to the check digit leftwards.
    int sum = 0;
    int weight = 3;
    // Walks leftwards from the digit before the check digit, with weights 3, 1, 3 and so on. For
    // "4006381333931" the sum is 89, so the check digit is (10 - 9) % 10 = 1, which matches.
    for (size_t i = digits.size() - 1; i-- > 0;) {
        sum += (digits[i] - L'0') * weight;
        weight = 4 - weight;
    }
    // The outer % 10 turns a sum that is a multiple of ten into check digit 0, not 10.
    return (10 - sum % 10) % 10 == digits.back() - L'0';
}

long RecognisedType(const std::wstring& data) {
    if (!HasGs1CheckDigit(data)) return opos::OPOS_BC_UNKNOWN;
    switch (data.size()) {
    case 13: return opos::OPOS_BC_EAN13;
    case 12: return opos::OPOS_BC_UPCA;
    case 8: return opos::OPOS_BC_EAN8;
    default: return opos::OPOS_BC_UNKNOWN;
    }
}

std::wstring LabelOf(const std::wstring& data) {
    const size_t first = data.find_first_of(L"0123456789");
    return first == std::wstring::npos ? std::wstring() : data.substr(first);
}

}  // namespace sim
