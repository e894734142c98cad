// Nibble text and the Code 128 symbol values it carries, as the tester's EAN-128 data comes.
#include <gtest/gtest.h>

#include "Code128.h"
#include "Nibble.h"

namespace posprinter {
namespace {

using namespace std::string_literals;

struct NibbleCase {
    const char* text;
    bool valid;
    std::string bytes;
};

TEST(Nibble, DecodesPairsAndRefusesAnythingElse) {
    const NibbleCase cases[] = {
        {"", true, ""},
        {"690<226518", true, "\x69\x0c\x22\x65\x18"s},
        {"??00", true, "\xff\x00"s},
        {"#ERROR#", false, ""},  // the tester's failure text
        {"690", false, ""},      // odd length
        {"6A", false, ""},       // a hexadecimal letter is not a nibble
        {"6@", false, ""},       // just past "?"
        {"/0", false, ""},       // just before "0"
    };
    for (const NibbleCase& c : cases) {
        const auto bytes = DecodeNibbles(c.text);
        EXPECT_EQ(bytes.has_value(), c.valid) << c.text;
        if (bytes && c.valid) {
            EXPECT_EQ(*bytes, c.bytes) << c.text;
        }
    }
}

struct SymbolCase {
    std::string symbols;
    const char* data;  // nullptr: refused
};

TEST(Code128, SymbolValuesBecomeGsKData) {
    const SymbolCase cases[] = {
        // 1234 with its check digit 8: START C, 12, 34, CODE A, "8".
        {"\x69\x0c\x22\x65\x18"s, "{C\x0c\x22{A8"},
        {"\x69\x0c\x22\x27"s, "{C\x0c\x22\x27"},
        {"\x67\x11\x12"s, "{A12"},
        {"\x69\x66\x01"s, "{C{1\x01"},           // FNC1 as EAN-128 has it
        {"\x68\x5b\x21"s, "{B{{A"},              // "{" in set B is doubled
        {"\x67\x64\x21"s, "{A{BA"},              // CODE B from set A
        {"\x68\x63\x05"s, "{B{C\x05"},           // CODE C from set B
        {"\x0c\x22"s, nullptr},                   // no START
        {"\x69\x0c\x6a"s, nullptr},               // STOP inside
        {"\x69\x69"s, nullptr},                   // a second START
        {"", nullptr},
    };
    for (const SymbolCase& c : cases) {
        const auto data = Code128FromSymbols(c.symbols);
        if (!c.data) {
            EXPECT_FALSE(data.has_value()) << ::testing::PrintToString(c.symbols);
            continue;
        }
        ASSERT_TRUE(data.has_value()) << ::testing::PrintToString(c.symbols);
        EXPECT_EQ(*data, std::string(c.data)) << ::testing::PrintToString(c.symbols);
    }
}

}  // namespace
}  // namespace posprinter
