#include "TextDecoder.h"

#include <windows.h>

namespace printersim {
namespace {

constexpr unsigned kPc850 = 850;
constexpr unsigned kPc858 = 858;
constexpr uint8_t kPc858Euro = 0xD5;
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// One character of a single-byte code page as UTF-8; empty when the page is unknown.
std::string Decode(unsigned codePage, uint8_t byte) {
    const char narrow = static_cast<char>(byte);
    wchar_t wide[2];
    const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &narrow, 1, wide, 2);
    if (length <= 0) return {};
    char utf8[8];
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, sizeof utf8, nullptr, nullptr);
    return size > 0 ? std::string(utf8, static_cast<size_t>(size)) : std::string();
}

}  // namespace

// Plain ASCII stays readable even on a system without table 0's code page.
TextDecoder::TextDecoder() {
    for (unsigned byte = 0; byte < 256; ++byte) {
        characters_[byte] = byte < 0x80 ? std::string(1, static_cast<char>(byte)) : kReplacement;
    }
    (void)Select(kDefaultCodePage);
}

bool TextDecoder::Select(unsigned codePage) {
    if (codePage == codePage_) return true;
    // Some systems (Wine among them) lack 858, which is 850 with the euro sign in 0xD5.
    const bool euro850 = codePage == kPc858 && !::IsValidCodePage(kPc858);
    const unsigned source = euro850 ? kPc850 : codePage;
    if (!::IsValidCodePage(source)) return false;
    std::array<std::string, 256> characters;
    for (unsigned byte = 0; byte < 256; ++byte) {
        characters[byte] = byte < 0x80 ? std::string(1, static_cast<char>(byte))
                                       : Decode(source, static_cast<uint8_t>(byte));
        // A byte the table leaves undefined still shows, as U+FFFD.
        if (characters[byte].empty()) characters[byte] = kReplacement;
    }
    if (euro850) characters[kPc858Euro] = "\xE2\x82\xAC";
    characters_ = std::move(characters);
    codePage_ = codePage;
    return true;
}

}  // namespace printersim
