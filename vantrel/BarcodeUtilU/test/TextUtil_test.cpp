/*
 * Tests the text helpers the barcode code relies on: collapsing runs of a separator, counting a
 * character, trimming blanks and control characters, and strict decimal parsing that writes its
 * output only on success.
 */
#include "BarcodeUtilU.h"

#include <gtest/gtest.h>

#include <climits>

namespace vantrel {
namespace {

// A run of whole separator copies shrinks to one copy, and a lone separator at the end stays.
TEST(CollapseRepeats, ReducesEveryRunToOneSeparator) {
    EXPECT_EQ(CollapseRepeats("a\\\\b\\\\\\c\\", "\\"), "a\\b\\c\\");
    EXPECT_EQ(CollapseRepeats("\\\\\\\\", "\\"), "\\");
    EXPECT_EQ(CollapseRepeats("abab-ababab", "ab"), "ab-ab");
    EXPECT_EQ(CollapseRepeats("aaa", "aa"), "aaa") << "aa aa does not occur in aaa";
    EXPECT_EQ(CollapseRepeats("aaaa", "aa"), "aa");
    EXPECT_EQ(CollapseRepeats("", "\\"), "");
    EXPECT_EQ(CollapseRepeats("no runs", "\\"), "no runs");
    EXPECT_EQ(CollapseRepeats("a\\\\b", ""), "a\\\\b") << "an empty separator changes nothing";
}

TEST(CountChar, CountsOneCharacter) {
    EXPECT_EQ(CountChar("AAaAxA", 'A'), 4u);
    EXPECT_EQ(CountChar("", 'A'), 0u);
    // Embedded NUL bytes are counted, so the length is passed explicitly.
    EXPECT_EQ(CountChar(std::string("a\0b\0", 4), '\0'), 2u);
}

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(Trim(" \t\r\n12 3\x01\x1F "), "12 3");
    // NUL counts as a control character and is trimmed at both ends.
    EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("\xA0" "x" "\xFF"), "\xA0" "x" "\xFF") << "bytes above 127 are not blanks";
}

// Accepts one optional sign and leading zeros within int range. Blanks, hex prefixes, double signs
// and overflow all fail.
TEST(ParseInt, ReadsWholeDecimalIntegersOnly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {{"0", true, 0},          {"05", true, 5},
                          {"-1", true, -1},        {"+7", true, 7},
                          {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
                          {"2147483648", false, 0}, {"-2147483649", false, 0},
                          {"99999999999999999999999", false, 0}, {"", false, 0},
                          {"-", false, 0},         {"+", false, 0},
                          {" 5", false, 0},        {"5 ", false, 0},
                          {"5x", false, 0},        {"0x10", false, 0},
                          {"--5", false, 0}};
    for (const Case& c : cases) {
        // Preset, so the test sees whether a failed parse wrote to value.
        int value = 12345;
        EXPECT_EQ(ParseInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 12345) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vantrel
