/*
 * Turns pairs of characters into bytes, taking each character's offset from "0" as four bits.
 */
#include "Nibble.h"

namespace posprinter {
namespace {
// Only "0" to "?" give 0..15, so "41" decodes to 0x41 and "?0" to 0xF0.
int Half(char c) { return c >= '0' && c <= '?' ? c - '0' : -1; }
}  // namespace

std::optional<std::string> DecodeNibbles(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (size_t at = 0; at < text.size(); at += 2) {
        const int high = Half(text[at]);
        const int low = Half(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

}  // namespace posprinter
