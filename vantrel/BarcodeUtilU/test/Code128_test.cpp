/*
 * Table tests for the Code 128 helpers. MakeCode128Nibbles turns digit text into symbol values
 * written as two characters per value, each being '0' plus one 4-bit nibble. It can append a check
 * digit, picks among the allowed code sets, and rewrites its argument only when it succeeds. The
 * smaller tests pin down the helpers it builds on: pair packing for set C, character mapping for
 * set A, hex-to-nibble conversion, length fitting and the all-digits test.
 */
#include "BarcodeUtilU.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vantrel {
namespace {

// One table row: the input text, whether a check digit is added, the allowed code sets as letters,
// the expected return code and the expected rewritten text.
struct NibbleCase {
    const char* data;
    bool addCheck;
    // Only uppercase A and C count, and x and y in xCy are passed over. An empty text, ca or B
    // leaves no usable set, and the call returns -1.
    const char* sets;
    int result;
    const char* expected;  // when the result is 0
};

// gtest finds this overload by argument-dependent lookup and uses it to print a failing parameter.
void PrintTo(const NibbleCase& c, std::ostream* os) {
    *os << '"' << c.data << "\" check " << c.addCheck << " sets \"" << c.sets << '"';
}

class MakeCode128NibblesTable : public ::testing::TestWithParam<NibbleCase> {};

TEST_P(MakeCode128NibblesTable, GivesTheSymbolValues) {
    const NibbleCase& c = GetParam();
    std::string data = c.data;
    EXPECT_EQ(MakeCode128Nibbles(data, c.addCheck, c.sets), c.result) << ::testing::PrintToString(c);
    // A failing call must leave the text exactly as it was passed, surrounding blanks included.
    EXPECT_EQ(data, c.result == 0 ? c.expected : c.data) << ::testing::PrintToString(c);
}

// Expected output reads as hex nibble pairs. In 690<22, 69 is 6*16+9 = 105 (START C), 0< is
// 0*16+12 = 12 for the digit pair 12, and 22 is 34 for the pair 34. Blanks and tabs at the ends
// are trimmed first.
INSTANTIATE_TEST_SUITE_P(
    Symbols, MakeCode128NibblesTable,
    ::testing::Values(
        // 1234 + check 8: pairs 12 34 in set C, the odd 8 in set A after CODE A.
        NibbleCase{"1234", true, "CA", 0, "690<226518"},
        NibbleCase{"12345", true, "CA", 0, "690<2239"},
        NibbleCase{" 1234\t", true, "CA", 0, "690<226518"},
        NibbleCase{"5", true, "CA", 0, "6937"},  // 5 + check 5: START C and one pair
        NibbleCase{"5", false, "CA", 0, "6715"},  // nothing for set C: START A alone
        NibbleCase{"1234", false, "CA", 0, "690<22"},
        NibbleCase{"99", false, "AC", 0, "6963"},
        NibbleCase{"00", false, "C", 0, "6900"},
        NibbleCase{"12", false, "xCy", 0, "690<"},
        NibbleCase{"1234", true, "A", 0, "671112131418"},
        NibbleCase{"12345678901234567890", false, "CA", 0, "690<22384>5:0<22384>5:"}));

// Each row expects -1 and, through the shared test body, an unchanged string. The causes are empty
// or blank input, inner blanks, letters, a sign, a byte above 127, or a set choice that cannot
// encode the digit count.
INSTANTIATE_TEST_SUITE_P(
    Failures, MakeCode128NibblesTable,
    ::testing::Values(NibbleCase{"", true, "CA", -1, ""}, NibbleCase{"   ", true, "CA", -1, ""},
                      NibbleCase{"12 34", true, "CA", -1, ""}, NibbleCase{"12a", false, "CA", -1, ""},
                      NibbleCase{"-12", false, "CA", -1, ""}, NibbleCase{"\xB2" "1", false, "CA", -1, ""},
                      NibbleCase{"1234", true, "", -1, ""}, NibbleCase{"1234", true, "ca", -1, ""},
                      NibbleCase{"1234", true, "B", -1, ""},
                      NibbleCase{"1234", true, "C", -1, ""},  // odd after the check digit, no set A
                      NibbleCase{"5", false, "C", -1, ""}));

TEST(MakeCode128Nibbles, UsesOnlyNibbleCharacters) {
    std::string data = "9876543210123";
    ASSERT_EQ(MakeCode128Nibbles(data, true, "CA"), 0);
    // Every nibble lies in 0..15, so every character must fall between '0' and '?', which is '0' +
    // 15.
    for (char ch : data) EXPECT_TRUE(ch >= '0' && ch <= '?') << data;
}

// The blanks around 1234 are trimmed, then the pairs 12 and 34 become 0< and 22. An odd count or
// any non-digit returns -1 and leaves the text untouched.
TEST(DigitsToCode128C, PacksPairsOrLeavesTheTextAlone) {
    std::string digits = " 1234 ";
    EXPECT_EQ(DigitsToCode128C(digits), 0);
    EXPECT_EQ(digits, "0<22");
    for (const char* bad : {"123", "12a4", "1 34"}) {
        digits = bad;
        EXPECT_EQ(DigitsToCode128C(digits), -1) << bad;
        EXPECT_EQ(digits, bad);
    }
}

TEST(CharsToCode128A, MapsCharacters32To95OrLeavesTheTextAlone) {
    std::string text = " 09AZ_";
    EXPECT_EQ(CharsToCode128A(text), 0);
    // Each character becomes its code minus 32 in nibble form: the blank is 0, giving 00, and '_'
    // (95) is 63, giving 3?.
    EXPECT_EQ(text, "001019213:3?");
    for (const char* bad : {"a", "12\x1F", "\x7F", "\xC0"}) {
        text = bad;
        EXPECT_EQ(CharsToCode128A(text), -1) << bad;
        EXPECT_EQ(text, bad);
    }
}

// The text is trimmed and only the last two hex digits count, so 1A2 gives A2, written :2. A
// single digit gets a leading 0, and empty text gives 00.
TEST(HexToNibbles, TurnsTwoHexDigitsIntoNibbleCharacters) {
    const std::pair<const char*, const char*> cases[] = {{"69", "69"}, {"C", "0<"},  {"0C", "0<"},
                                                         {"FF", "??"}, {"1A2", ":2"}, {"", "00"},
                                                         {" 7 ", "07"}, {"-1", "01"}};
    for (const auto& c : cases) EXPECT_EQ(HexToNibbles(c.first), c.second) << '"' << c.first << '"';
}

// Trims first (here the blank and CR LF), then keeps or fills with zeros at the start when the
// flag is true and at the end when it is false. A zero or negative length gives an empty string.
TEST(FitLength, TrimsThenCutsOrPadsAtTheChosenEnd) {
    EXPECT_EQ(FitLength("123", 5, true), "00123");
    EXPECT_EQ(FitLength("123", 5, false), "12300");
    EXPECT_EQ(FitLength("12345", 3, true), "345");
    EXPECT_EQ(FitLength("12345", 3, false), "123");
    EXPECT_EQ(FitLength(" 12\r\n", 2, true), "12");
    EXPECT_EQ(FitLength("abc", 0, true), "");
    EXPECT_EQ(FitLength("abc", -1, false), "");
}

TEST(IsAllDigits, NeedsAtLeastOneDigitAndNothingElse) {
    EXPECT_TRUE(IsAllDigits("0123456789"));
    // Blanks, signs, a decimal point, a byte above 127 and the empty string all fail.
    for (const char* bad : {"", " 1", "1 ", "1.0", "\xB2", "+1"}) EXPECT_FALSE(IsAllDigits(bad)) << '"' << bad << '"';
}

}  // namespace
}  // namespace vantrel
