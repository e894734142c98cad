/*
 * Translates Code 128 symbol values, one per byte, into the brace notation that GS k m=73 reads.
 * It tracks the active code set, because values 100 and 101 change the code set in one set and
 * mean FNC4 in another. The leading START fixes the first set, and each later code-set change
 * updates it.
 */
#include "Code128.h"

namespace posprinter {
namespace {

enum CodeSet { kSetA, kSetB, kSetC };

constexpr int kCodeC = 99, kCodeBOrFnc4 = 100, kCodeAOrFnc4 = 101, kFnc1 = 102;
constexpr int kStartA = 103, kStartB = 104, kStartC = 105;

// A data value of set A or B as its character; "{" written twice, as GS k wants it.
void AppendCharacter(CodeSet set, int value, std::string& out) {
    if (set == kSetA) {
        // Values below 64 map to the characters 32..95.
        out.push_back(static_cast<char>(value < 64 ? value + 32 : value - 64));  // 64..95: control codes
        return;
    }
    const char c = static_cast<char>(value + 32);
    out.push_back(c);
    if (c == '{') out.push_back('{');
}

}  // namespace

std::optional<std::string> Code128FromSymbols(const std::string& symbols) {
    if (symbols.empty()) return std::nullopt;
    CodeSet set;
    switch (static_cast<unsigned char>(symbols[0])) {
    case kStartA: set = kSetA; break;
    case kStartB: set = kSetB; break;
    case kStartC: set = kSetC; break;
    default: return std::nullopt;
    }
    std::string out = set == kSetA ? "{A" : set == kSetB ? "{B" : "{C";
    // Example: 104, 33, 34, 99, 12 gives "{BAB{C" followed by the byte 12.
    for (size_t at = 1; at < symbols.size(); ++at) {
        const int value = static_cast<unsigned char>(symbols[at]);
        if (value == kFnc1) {
            out += "{1";
        } else if (value >= kStartA) {
            return std::nullopt;  // a second START, STOP, or no symbol at all
        } else if (set == kSetC) {
            // Example: in set C, the value 12 appends the byte 12, not the characters "12".
            if (value < 100) out.push_back(static_cast<char>(value));  // the digit pair's value itself
            else if (value == kCodeBOrFnc4) set = kSetB, out += "{B";
            else set = kSetA, out += "{A";
        } else if (value < 96) {
            AppendCharacter(set, value, out);
        } else if (value == 96) {
            out += "{3";
        } else if (value == 97) {
            out += "{2";
        } else if (value == 98) {
            out += "{S";
        } else if (value == kCodeC) {
            set = kSetC, out += "{C";
        } else if (value == kCodeBOrFnc4) {
            // Value 100 switches from set A to set B and is FNC4 in set B; 101 below does the
            // reverse.
            if (set == kSetA) set = kSetB, out += "{B";
            else out += "{4";
        } else {  // 101
            if (set == kSetB) set = kSetA, out += "{A";
            else out += "{4";
        }
    }
    return out;
}

}  // namespace posprinter
