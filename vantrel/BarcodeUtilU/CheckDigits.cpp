/*
 * Computes the GS1 modulo-10 check digit of a digit string and expands a six-digit UPC-E body to
 * the ten digits of its UPC-A form. A UPC-E check digit is found by expanding first and then
 * calculating on the result. Both functions clear their output before anything else, so a failed
 * call leaves it empty.
 */
#include "BarcodeUtilU.h"

#include <algorithm>

namespace vantrel {

bool CalcCheckDigit(const std::string& digits, std::string& check) noexcept {
    check.clear();
    if (!IsAllDigits(digits)) return false;
    // GS1: weights 3, 1, 3, ... from the rightmost digit; only the sum modulo 10 matters.
    unsigned sum = 0;
    unsigned weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // Reducing at every step keeps the sum below 10, so no input length can overflow it. For
        // "1234", from the right: 4*3 + 3*1 + 2*3 + 1*1 = 22, leaving 2.
        sum = (sum + weight * static_cast<unsigned>(*it - '0')) % 10;
        // Alternates the weight between 3 and 1.
        weight = 4 - weight;
    }
    // The outer % 10 turns a remainder of 0 into '0' rather than ten, so "1234" gives (10 - 2) %
    // 10 = 8.
    check.assign(1, static_cast<char>('0' + (10 - sum) % 10));
    return true;
}

bool ExpandUPCE(const std::string& body, std::string& expanded, bool addZero) noexcept {
    expanded.clear();
    std::size_t first = 0;
    std::size_t last = body.size();
    while (first < last && static_cast<unsigned char>(body[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(body[last - 1]) <= ' ') --last;
    constexpr std::size_t kUpcEBody = 6;
    // Only exactly six characters are left after trimming pass, so five or seven digits fail.
    if (last - first != kUpcEBody) return false;
    const char* d = body.data() + first;
    for (std::size_t i = 0; i < kUpcEBody; ++i)
        if (d[i] < '0' || d[i] > '9') return false;

    // The last digit says where the zeros suppressed by UPC-E belong.
    char upcA[10];
    // For example, "042100" ends in '0', so it takes d0, d1, d5, four zeros, then d2..d4, giving
    // "0400000210".
    switch (d[5]) {
        case '0':
        case '1':
        case '2':
            upcA[0] = d[0];
            upcA[1] = d[1];
            upcA[2] = d[5];
            std::fill_n(upcA + 3, 4, '0');
            upcA[7] = d[2];
            upcA[8] = d[3];
            upcA[9] = d[4];
            break;
        // For example, "123453" gives 123, five zeros, 45, which is "1230000045".
        case '3':
            std::copy_n(d, 3, upcA);
            std::fill_n(upcA + 3, 5, '0');
            upcA[8] = d[3];
            upcA[9] = d[4];
            break;
        case '4':
            std::copy_n(d, 4, upcA);
            std::fill_n(upcA + 4, 5, '0');
            upcA[9] = d[4];
            break;
        // For example, "123456" gives 12345, four zeros, 6, which is "1234500006".
        default:
            std::copy_n(d, 5, upcA);
            std::fill_n(upcA + 5, 4, '0');
            upcA[9] = d[5];
            break;
    }
    // The leading "0" stands for the number system digit, making eleven digits ready for
    // CalcCheckDigit.
    if (addZero) expanded.assign(1, '0');
    expanded.append(upcA, 10);
    return true;
}

}  // namespace vantrel
