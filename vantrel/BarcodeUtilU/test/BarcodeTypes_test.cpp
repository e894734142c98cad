/*
 * Tests how BarcodeTypeCode and BarcodeTypeName map setting names to OPOS codes. The table names
 * are matched by their beginning and case-sensitively, while "AddOn" must match exactly. A
 * "_DEF#n" suffix with n from 0 to 99 gives a variant code, and anything else leaves the base
 * code. Every table name must read back as its own code.
 */
#include "BarcodeUtilU.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// One setting name with the code expected for it; also used as the table of names.
struct NameCase {
    const char* name;
    int code;
};

class BarcodeTypeCodeTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(BarcodeTypeCodeTable, GivesTheCode) {
    // Quoting the name in failure output makes an empty name or blanks visible.
    EXPECT_EQ(BarcodeTypeCode(GetParam().name), GetParam().code) << '"' << GetParam().name << '"';
}

// "UPCAX" giving 101 shows that only the beginning is compared, while "AddOnX" giving 0 shows that
// "AddOn" must match in full.
INSTANTIATE_TEST_SUITE_P(
    Names, BarcodeTypeCodeTable,
    ::testing::Values(NameCase{"UPCA", 101}, NameCase{"UPCE", 102}, NameCase{"EAN8", 103},
                      NameCase{"EAN13", 104}, NameCase{"Code128", 110}, NameCase{"UPCA-AddOn", 111},
                      NameCase{"UPCE-AddOn", 112}, NameCase{"EAN8-AddOn", 118},
                      NameCase{"EAN13-AddOn", 119}, NameCase{"EAN128", 120},
                      // Only the beginning is compared, and case-sensitively.
                      NameCase{"UPCAX", 101}, NameCase{"EAN13-Add", 104}, NameCase{"upca", 0},
                      NameCase{"CODE128", 0}, NameCase{"", 0}, NameCase{" UPCA", 0},
                      NameCase{"AddOn", -500}, NameCase{"AddOn_DEF#1", 0}, NameCase{"XAddOn", 0},
                      NameCase{"AddOnX", 0}, NameCase{"addon", 0}));

// A variant code is base * 100 + n, so EAN13 with 5 gives 104 * 100 + 5 = 10405 and Code128 with 0
// gives 11000.
INSTANTIATE_TEST_SUITE_P(
    VariantSuffix, BarcodeTypeCodeTable,
    ::testing::Values(NameCase{"EAN13_DEF#1", 10401}, NameCase{"EAN13_DEF#5", 10405},
                      NameCase{"EAN13_def#05", 10405}, NameCase{"EAN13_DeF#99", 10499},
                      NameCase{"UPCA-AddOn_DEF#3", 11103}, NameCase{"Code128_DEF#0", 11000},
                      NameCase{"EAN128_DEF#7", 12007}, NameCase{"EAN13xyz_DEF#2", 10402},
                      // Anything but a whole number 0..99 leaves the base code.
                      NameCase{"EAN13_DEF#100", 104}, NameCase{"EAN13_DEF#-1", 104},
                      NameCase{"EAN13_DEF#", 104}, NameCase{"EAN13_DEF#5x", 104},
                      NameCase{"EAN13_DEF# 5", 104}, NameCase{"EAN13_DEF#99999999999", 104},
                      NameCase{"EAN13_DEF#-2147483648", 104}, NameCase{"EAN13_DEF#2147483647", 104},
                      // The first mark counts.
                      NameCase{"EAN13_DEF#_DEF#1", 104}, NameCase{"EAN13_DEF", 104}));

TEST(BarcodeTypeCode, ReadsTheSuffixFromAWindowOfAHundredCharacters) {
    // 95 characters follow the mark inside the window: leading zeros there still read as 7.
    const std::string digits = std::string(94, '0') + "7";
    EXPECT_EQ(BarcodeTypeCode("EAN13_DEF#" + digits), 10407);
    // Junk beyond the window is never seen.
    EXPECT_EQ(BarcodeTypeCode("EAN13_DEF#" + digits + "junk"), 10407);
    // If the appended "8" were read, the suffix would be 78 and the code 10478, but the test
    // expects 10407.
    EXPECT_EQ(BarcodeTypeCode("EAN13_DEF#" + digits + "8"), 10407);
}

TEST(BarcodeTypeName, NamesEveryTableCodeAndNothingElse) {
    const NameCase table[] = {{"UPCA", 101},       {"UPCE", 102},       {"EAN8", 103},
                              {"EAN13", 104},      {"Code128", 110},    {"UPCA-AddOn", 111},
                              {"UPCE-AddOn", 112}, {"EAN8-AddOn", 118}, {"EAN13-AddOn", 119},
                              {"EAN128", 120}};
    for (const NameCase& c : table) {
        EXPECT_EQ(BarcodeTypeName(c.code), c.name) << c.code;
        // Feeding each name back through BarcodeTypeCode must return the code it came from.
        EXPECT_EQ(BarcodeTypeCode(BarcodeTypeName(c.code)), c.code) << c.name;
    }
    // Neighbours of table codes, variant codes, -500, 0 and -1 all name nothing.
    for (int code : {0, -500, 100, 105, 109, 113, 117, 121, 10405, 11000, -1})
        EXPECT_EQ(BarcodeTypeName(code), "") << code;
}

}  // namespace
}  // namespace vantrel
