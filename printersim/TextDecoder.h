#pragma once
// Printed bytes to UTF-8 by the code table ESC t selected: one byte is one character in every
// table the printer has, so a byte decodes on its own and a line may switch tables halfway.
#include <array>
#include <cstdint>
#include <string>

namespace printersim {

class TextDecoder {
public:
    TextDecoder();

    static constexpr unsigned kDefaultCodePage = 437;  // table 0

    // False, and the current table stays, when the system cannot decode the code page.
    [[nodiscard]] bool Select(unsigned codePage);
    unsigned CodePage() const { return codePage_; }
    // The character of `byte` in UTF-8; plain ASCII stays itself.
    const std::string& Utf8(uint8_t byte) const { return characters_[byte]; }

private:
    unsigned codePage_ = 0;
    std::array<std::string, 256> characters_;
};

}  // namespace printersim
