/*
 * Checks OposResultText against a table of keyword, code, class and extended code with the log
 * text each should give. The cases fall into three groups: result names, state names and
 * description lines. A separate test covers the tag-to-class mapping. Keywords appear in mixed
 * case to show that matching ignores case.
 */
#include "OposResultText.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// These indices follow the order of DeviceClassNames; they are redeclared here because the
// production constants are internal to their own file.
constexpr int kPrinter = 0, kMicr = 1, kScanner = 2, kLineDisplay = 3, kCashDrawer = 4, kMsr = 5,
              kScale = 6;

struct TextCase {
    const char* keyword;
    int code;
    int deviceClass;
    int extendedCode;
    const char* expected;
};

// Each TextCase in a Values list runs as its own test instance.
class OposResultTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(OposResultTextTable, GivesTheLogText) {
    const TextCase& c = GetParam();
    // The streamed text names the failing case's inputs.
    EXPECT_EQ(OposResultText(c.keyword, c.code, c.deviceClass, c.extendedCode), c.expected)
        << c.keyword << " " << c.code << " class " << c.deviceClass << " ext " << c.extendedCode;
}

// Code 114 with -1, or with a class that has no entry for the code, gives the bare name. An
// extended code is ignored for any other code, as 106 with 201 shows. Codes outside the table, -3
// and 115, are unknown, and only the listed keywords are recognised.
INSTANTIATE_TEST_SUITE_P(
    ResultNames, OposResultTextTable,
    ::testing::Values(
        TextCase{"CLOSE", 0, kCashDrawer, -1, "OPOS_SUCCESS"},
        TextCase{"close", 106, kCashDrawer, -1, "OPOS_E_ILLEGAL"},
        TextCase{"Init", 101, kScanner, -1, "OPOS_E_CLOSED"},
        TextCase{"CLEARINPUT", 113, kMsr, -1, "OPOS_E_BUSY"},
        TextCase{"CLEAROUTPUT", 109, kPrinter, -1, "OPOS_E_NOEXIST"},
        TextCase{"CLOSE", 114, kScale, -1, "OPOS_E_EXTENDED"},
        TextCase{"CLOSE", 114, kScale, 201, "OPOS_E_EXTENDED: OPOS_ESCAL_OVERWEIGHT"},
        TextCase{"CLOSE", 114, kPrinter, 207, "OPOS_E_EXTENDED: OPOS_EPTR_BADFORMAT"},
        TextCase{"CLOSE", 114, kMicr, 202, "OPOS_E_EXTENDED: OPOS_EMICR_CHECK"},
        TextCase{"CLOSE", 114, kMsr, 204, "OPOS_E_EXTENDED: OPOS_EMSR_LRC"},
        TextCase{"CLOSE", 114, kCashDrawer, 201, "OPOS_E_EXTENDED"},
        TextCase{"CLOSE", 114, kLineDisplay, 201, "OPOS_E_EXTENDED"},
        TextCase{"CLOSE", 114, kScanner, 201, "OPOS_E_EXTENDED"},
        TextCase{"CLOSE", 106, kScale, 201, "OPOS_E_ILLEGAL"},
        TextCase{"CLOSE", -3, kPrinter, -1, "Unknown RetCode (Error)"},
        TextCase{"CLOSE", 115, kPrinter, -1, "Unknown RetCode (Error)"},
        TextCase{"OPEN", 0, kPrinter, -1, "Unknown Function"},
        TextCase{"", 0, kPrinter, -1, "Unknown Function"}));

// Codes 1 to 4 give the state names; 0 and -1 lie outside the range.
INSTANTIATE_TEST_SUITE_P(
    States, OposResultTextTable,
    ::testing::Values(TextCase{"STATE", 1, kCashDrawer, -1, "OPOS_S_CLOSED"},
                      TextCase{"state", 2, kCashDrawer, -1, "OPOS_S_IDLE"},
                      TextCase{"STATE", 3, kCashDrawer, -1, "OPOS_S_BUSY"},
                      TextCase{"STATE", 4, kCashDrawer, -1, "OPOS_S_ERROR"},
                      TextCase{"STATE", 0, kCashDrawer, -1, "Unknown RetCode"},
                      TextCase{"STATE", -1, kCashDrawer, -1, "Unknown RetCode"}));

// A success gives an empty line, and a missing extended entry, or -1, gives "Unknown Extended
// Error". Class 7, PinPad, is valid although no page tag maps to it.
INSTANTIATE_TEST_SUITE_P(
    DescriptionLines, OposResultTextTable,
    ::testing::Values(
        TextCase{"ERROR", 0, kPrinter, -1, ""},
        TextCase{"ERROR", 114, kPrinter, 203, "Printer Err #114/203: Receipt out of paper"},
        TextCase{"ERROR", 106, kScanner, -1, "Scanner Err #106: Illigal Operation"},
        TextCase{"error", 101, kCashDrawer, -1, "CashDrawer Err #101: Device Closed"},
        TextCase{"ERROR", 114, kCashDrawer, 201, "CashDrawer Err #114/201: Unknown Extended Error"},
        TextCase{"ERROR", 114, kScale, -1, "Scale Err #114: Unknown Extended Error"},
        TextCase{"ERROR", 106, kMsr, 201, "MSR Err #106: Illigal Operation"},
        TextCase{"ERROR", 7, kMicr, -1, "MICR Err #7: Unknown RetCode"},
        TextCase{"ERROR", -2, 7, -1, "PinPad Err #-2: Unknown RetCode"},
        // A class outside the table must not read past it.
        TextCase{"ERROR", 105, 99, -1, "Printer Err #105: Device Disabled"},
        TextCase{"ERROR", 105, -1, -1, "Printer Err #105: Device Disabled"}));

// Each of the six tags is checked, then tags outside 0 to 5, which must come out as the printer.
TEST(DeviceClassOfTag, MapsEachPageAndFallsBackToPrinter) {
    const int expected[] = {kCashDrawer, kLineDisplay, kMsr, kPrinter, kScale, kScanner};
    for (int tag = 0; tag < 6; ++tag) EXPECT_EQ(DeviceClassOfTag(tag), expected[tag]) << "tag " << tag;
    for (int tag : {-1, 6, 7, 1000}) EXPECT_EQ(DeviceClassOfTag(tag), kPrinter) << "tag " << tag;
    EXPECT_STREQ(DeviceClassNames[DeviceClassOfTag(0)], "CashDrawer");
    EXPECT_STREQ(DeviceClassNames[DeviceClassOfTag(5)], "Scanner");
}

}  // namespace
}  // namespace vantrel
