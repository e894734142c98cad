#include "BarcodeUtilU.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Genuine GS1 numbers: the last digit is the check digit of the rest.
class GenuineGs1Number : public ::testing::TestWithParam<const char*> {};

TEST_P(GenuineGs1Number, CheckDigitIsTheLastDigit) {
    const std::string number = GetParam();
    std::string check = "stale";
    ASSERT_TRUE(CalcCheckDigit(number.substr(0, number.size() - 1), check)) << number;
    EXPECT_EQ(check, number.substr(number.size() - 1)) << number;
}

INSTANTIATE_TEST_SUITE_P(Ean13, GenuineGs1Number,
                         ::testing::Values("4006381333931", "5901234123457", "9780306406157",
                                           "4012345678901", "8712345678906"));
INSTANTIATE_TEST_SUITE_P(Ean8, GenuineGs1Number,
                         ::testing::Values("96385074", "73513537", "40170725", "55123457"));
INSTANTIATE_TEST_SUITE_P(UpcA, GenuineGs1Number,
                         ::testing::Values("036000291452", "012345678905", "042100005264",
                                           "614141000036", "725272730706"));

TEST(CalcCheckDigit, WorkedValuesAndTheTenCase) {
    std::string check;
    ASSERT_TRUE(CalcCheckDigit("01234567890", check));
    EXPECT_EQ(check, "5");
    ASSERT_TRUE(CalcCheckDigit("400638133393", check));
    EXPECT_EQ(check, "1");
    ASSERT_TRUE(CalcCheckDigit("1234", check));
    EXPECT_EQ(check, "8");
    // A sum that is a multiple of ten gives 0, not 10.
    ASSERT_TRUE(CalcCheckDigit("0", check));
    EXPECT_EQ(check, "0");
    ASSERT_TRUE(CalcCheckDigit("55", check));  // 5*3 + 5 = 20
    EXPECT_EQ(check, "0");
    // Long inputs do not overflow the sum.
    ASSERT_TRUE(CalcCheckDigit(std::string(100000, '9'), check));
    EXPECT_EQ(check, "0");  // 50000 * (27 + 9) = 1800000
}

TEST(CalcCheckDigit, RefusesAnythingButDigitsAndClearsTheCheck) {
    for (const char* bad : {"", "12a4", " 123", "123 ", "12-3", "\xB3" "12"}) {
        std::string check = "x";
        EXPECT_FALSE(CalcCheckDigit(bad, check)) << '"' << bad << '"';
        EXPECT_EQ(check, "") << '"' << bad << '"';
    }
}

struct UpcECase {
    const char* upcE;  // number system digit, six body digits, check digit
    const char* upcA;  // the same item as UPC-A
};

// One case per rule of the last body digit (0-2, 3, 4, 5-9): the expansion with its
// number system digit plus a fresh check digit must give the UPC-A number.
class UpcEExpansion : public ::testing::TestWithParam<UpcECase> {};

TEST_P(UpcEExpansion, GivesTheUpcANumber) {
    const std::string upcE = GetParam().upcE;
    std::string expanded;
    ASSERT_TRUE(ExpandUPCE(upcE.substr(1, 6), expanded, true)) << upcE;
    std::string check;
    ASSERT_TRUE(CalcCheckDigit(expanded, check)) << expanded;
    EXPECT_EQ(expanded + check, GetParam().upcA) << upcE;
    EXPECT_EQ(check, upcE.substr(7)) << "UPC-E and UPC-A share the check digit: " << upcE;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UpcEExpansion,
    ::testing::Values(UpcECase{"04252614", "042100005264"},   // ends 0-2
                      UpcECase{"06543208", "065000004328"},
                      UpcECase{"01234531", "012300000451"},   // ends 3
                      UpcECase{"01234543", "012340000053"},   // ends 4
                      UpcECase{"01234565", "012345000065"},   // ends 5-9
                      UpcECase{"06391239", "063900000129"}));

TEST(ExpandUPCE, WorkedValues) {
    std::string expanded;
    ASSERT_TRUE(ExpandUPCE("042100", expanded, false));
    EXPECT_EQ(expanded, "0400000210");
    ASSERT_TRUE(ExpandUPCE("042100", expanded, true));
    EXPECT_EQ(expanded, "00400000210");
    ASSERT_TRUE(ExpandUPCE("123456", expanded, false));
    EXPECT_EQ(expanded, "1234500006");
    ASSERT_TRUE(ExpandUPCE(" 123453\t", expanded, false));  // trimmed first
    EXPECT_EQ(expanded, "1230000045");
}

TEST(ExpandUPCE, RefusesAnythingButSixDigitsAndClearsTheResult) {
    for (const char* bad : {"", "12345", "12345x", "1234567", "123 456", "-12345", "\xB3" "23456"}) {
        std::string expanded = "stale";
        EXPECT_FALSE(ExpandUPCE(bad, expanded, true)) << '"' << bad << '"';
        EXPECT_EQ(expanded, "") << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace vantrel
