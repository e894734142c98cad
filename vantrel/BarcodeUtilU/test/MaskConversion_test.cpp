/*
 * Table tests for ConvertBarcode. It matches a scan against an input mask list to pick a barcode
 * type and split the scan into data, check digits, part S and an add-on, then rebuilds the data
 * from the lookup list entry of the same type. Both lists come from flat code, mask, code, mask
 * item lists through BarcodeMaskListFromItems. The shared test body checks the return value and
 * requires a failed conversion to leave data and type as passed. It also checks the add-on output
 * in every case, since that output starts as stale text.
 */
#include "BarcodeUtilU.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vantrel {
namespace {

// Builds a mask of count copies of one letter, so the bodies below read as lengths.
std::string Run(int count, char letter) { return std::string(static_cast<std::size_t>(count), letter); }

// Twelve D and one C make thirteen letters; the UPC-A body below has eleven D and one C, twelve
// letters.
const std::string kEan13Body = Run(12, 'D') + "C";
const std::string kUpcABody = Run(11, 'D') + "C";

// One conversion scenario. expectedData and expectedType are read only when converts is true,
// while expectedAddOn is always compared.
struct ConvertCase {
    const char* title;
    std::vector<std::string> input;   // flat code / mask listing as the registry gives it
    // Uses the same flat pairing. Text before the last backslash of a mask is a literal prefix put
    // in front of the rebuilt data.
    std::vector<std::string> lookup;
    std::string data;
    // 0 means the scanner reported no type, so the input list must supply one.
    int barType;
    bool converts;
    std::string expectedData;  // when it converts
    int expectedType;          // when it converts
    std::string expectedAddOn;
    // When true, the add-on digits are cut off the returned data; otherwise they stay in it and
    // are also written to the add-on output.
    bool addOnSeparate = false;
};

// Prints only the title, so failures name the scenario.
void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.title; }

class ConvertBarcodeTable : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertBarcodeTable, ConvertsOrLeavesTheScanAlone) {
    const ConvertCase& c = GetParam();
    std::string data = c.data;
    int barType = c.barType;
    // Seeded with text no case expects, so each case proves the add-on output gets overwritten.
    std::string addOn = "stale";
    const bool converted = ConvertBarcode(data, barType, BarcodeMaskListFromItems(c.input),
                                          BarcodeMaskListFromItems(c.lookup), addOn, c.addOnSeparate);
    EXPECT_EQ(converted, c.converts) << c.title;
    if (c.converts) {
        EXPECT_EQ(data, c.expectedData) << c.title;
        EXPECT_EQ(barType, c.expectedType) << c.title;
    } else {
        EXPECT_EQ(data, c.data) << c.title << ": a failed conversion changes nothing";
        EXPECT_EQ(barType, c.barType) << c.title << ": a failed conversion changes nothing";
    }
    // Compared even on failure: the row "padding also after a failed build" expects 00034 together
    // with a false return.
    EXPECT_EQ(addOn, c.expectedAddOn) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ConvertBarcodeTable,
    ::testing::Values(
        ConvertCase{"UPC-A to EAN-13", {"101", kUpcABody}, {"101", "0\\" + kUpcABody},
                    "012345678905", 101, true, "0012345678905", 101, ""},
        ConvertCase{"UPC-A check digit is computed, not copied", {"101", kUpcABody}, {"101", "0\\" + kUpcABody},
                    "012345678900", 101, true, "0012345678905", 101, ""},
        ConvertCase{"type from prefix", {"101", kUpcABody, "104", "F\\" + kEan13Body}, {"104", kEan13Body},
                    "F4006381333931", 0, true, "4006381333931", 104, ""},
        ConvertCase{"supplement", {"119", kEan13Body + "aaaaa"}, {"119", kEan13Body + "a", "-500", "AAAAA"},
                    "400638133393112", 119, true, "400638133393112", 119, "00012"},
        ConvertCase{"supplement recognised without a type", {"119", kEan13Body + "aaaaa"},
                    {"119", kEan13Body + "a", "-500", "AAAAA"},
                    "400638133393112", 0, true, "400638133393112", 119, "00012"},
        ConvertCase{"supplement kept apart", {"119", kEan13Body + "aaaaa"},
                    {"119", kEan13Body + "a", "-500", "AAAAA"},
                    "400638133393112", 119, true, "4006381333931", 119, "00012", true},
        ConvertCase{"variant chosen by part S", {"104", "SS" + Run(10, 'D') + "C", "10401", "S=21"},
                    {"104", "SS" + Run(10, 'D') + "C", "10401", "DDDDD"},
                    "2112345678903", 104, true, "12345", 104, ""},
        ConvertCase{"variant not chosen for another part S", {"104", "SS" + Run(10, 'D') + "C", "10401", "S=21"},
                    {"104", "SS" + Run(10, 'D') + "C", "10401", "DDDDD"},
                    "2012345678900", 104, true, "2012345678903", 104, ""}));

// Scans are trimmed of blanks and control characters, and a trailing letter is dropped. A scan
// with no digit, a scan missing the input prefix, or a prefix no mask has makes the call fail.
INSTANTIATE_TEST_SUITE_P(
    ScanShape, ConvertBarcodeTable,
    ::testing::Values(
        ConvertCase{"no digit at all", {"101", "DDD"}, {"101", "d"}, "ABC", 101, false, "", 0, ""},
        ConvertCase{"only blanks", {"0", "DDD"}, {"0", "d"}, " \t\r\n", 0, false, "", 0, ""},
        ConvertCase{"empty scan", {"101", "DDD"}, {"101", "d"}, "", 101, false, "", 0, ""},
        ConvertCase{"trailing letter dropped", {"101", "DD"}, {"101", "d"}, "12A", 101, true, "12", 101, ""},
        ConvertCase{"blanks and control characters trimmed", {"101", kUpcABody}, {"101", kUpcABody},
                    " \t012345678905\r\n", 101, true, "012345678905", 101, ""},
        ConvertCase{"prefix no mask has", {"101", "DDD", "104", "F\\DDD"}, {"101", "d", "104", "d"},
                    "X123", 0, false, "", 0, ""},
        ConvertCase{"mask prefix missing from the scan", {"104", "F\\DDD"}, {"104", "d"},
                    "123", 104, false, "", 0, ""},
        ConvertCase{"backslash runs in a prefix read as one", {"104", "F\\\\\\DDD"}, {"104", "P\\\\Q\\d"},
                    "F\\123", 104, true, "P\\Q123", 104, ""}));

// With a reported type, only the first input entry of that type is tried. With type 0, entries are
// tried in list order and the first that fits decides, but an entry coded 0 cannot give a type.
// Five-digit variant codes such as 10401 are never matched. In the next-to-last row, the lookup
// items 0, 104, 104, DDDC pair by position as (0, 104) and (104, DDDC).
INSTANTIATE_TEST_SUITE_P(
    Candidates, ConvertBarcodeTable,
    ::testing::Values(
        ConvertCase{"typed: the only entry of the type is empty", {"104", "", "10401", "S=21"},
                    {"104", "D", "10401", "DDDDD"}, "2112345678903", 104, false, "", 0, ""},
        ConvertCase{"typed: the first entry of the type decides alone", {"104", "DDD", "104", "DDDDD"},
                    {"104", "d"}, "12345", 104, false, "", 0, ""},
        ConvertCase{"untyped: later entries are tried", {"104", "DDD", "104", "DDDDD"}, {"104", "d"},
                    "12345", 0, true, "12345", 104, ""},
        ConvertCase{"untyped: the earlier of two fitting entries wins", {"103", "DDDDDDDC", "104", "DDDDDDDCaaaaa"},
                    {"103", "DDDDDDDC", "104", "DDDDDDDC"}, "12345670", 0, true, "12345670", 103, ""},
        ConvertCase{"untyped: order decides the other way round", {"104", "DDDDDDDCaaaaa", "103", "DDDDDDDC"},
                    {"103", "DDDDDDDC", "104", "DDDDDDDC"}, "12345670", 0, true, "12345670", 104, ""},
        ConvertCase{"untyped: the length picks EAN-13 over EAN-8", {"103", "DDDDDDDC", "104", kEan13Body},
                    {"103", "d", "104", kEan13Body}, "4006381333931", 0, true, "4006381333931", 104, ""},
        ConvertCase{"untyped: a fitting entry of no type fails", {"0", "DDD", "101", "DDD"}, {"0", "d", "101", "d"},
                    "123", 0, false, "", 0, ""},
        ConvertCase{"variant entries are never matched themselves", {"10401", "DDD"}, {"10401", "d"},
                    "123", 10401, false, "", 0, ""},
        ConvertCase{"variant entries are never matched untyped", {"10401", "DDD"}, {"10401", "d"},
                    "123", 0, false, "", 0, ""},
        ConvertCase{"too short for the required letters", {"104", "DDDDd"}, {"104", "d"}, "123", 104, false, "",
                    0, ""},
        ConvertCase{"longer than a lone d", {"104", "d"}, {"104", "d"}, "12", 104, false, "", 0, ""},
        ConvertCase{"longer than a body without final d", {"104", "DDDa"}, {"104", "d"}, "12345", 104, false, "",
                    0, ""},
        ConvertCase{"no lookup entry", {"104", "DDD"}, {"101", "d"}, "123", 104, false, "", 0, ""},
        ConvertCase{"empty lookup entry", {"104", "DDD"}, {"104", "", "104", "d"}, "123", 104, false, "", 0, ""},
        ConvertCase{"lookup entry with an empty body", {"104", "DDD"}, {"104", "X\\"}, "123", 104, false, "", 0,
                    ""},
        ConvertCase{"empty mask lists", {}, {}, "123", 0, false, "", 0, ""},
        ConvertCase{"a mask text equal to a code is not taken for the code", {"104", "DDD"},
                    {"0", "104", "104", "DDDC"}, "123", 104, true, "1236", 104, ""},
        ConvertCase{"a final code without a mask is no entry", {"104", "DDD"}, {"104"}, "123", 104, false, "", 0,
                    ""}));

// Mask letters the splitter does not know push the rest of the scan into the data when no data
// came yet, and into the add-on after data. For Cx on 12 with type 110, C takes the 1 and x comes
// before any data, so 2 is data; the lookup DC then writes 2 followed by the copied 1.
INSTANTIATE_TEST_SUITE_P(
    Splitting, ConvertBarcodeTable,
    ::testing::Values(
        ConvertCase{"DDDDd, five digits: the fifth goes to the add-on", {"104", "DDDDd"}, {"104", "DDDDDDA"},
                    "12345", 104, true, "12345", 104, "5"},
        ConvertCase{"DDDDd, six digits: all data", {"104", "DDDDd"}, {"104", "DDDDDDA"}, "123456", 104, true,
                    "123456", 104, ""},
        ConvertCase{"body used up before any data: the rest is data", {"110", "Cx"}, {"110", "DC"}, "12", 110,
                    true, "21", 110, ""},
        ConvertCase{"unknown input letter after data: the rest is add-on", {"104", "D-DD"}, {"104", "DDDDa"},
                    "1234", 104, true, "1234", 104, "234"},
        ConvertCase{"unknown input letter first: the rest is data", {"104", "-DDD"}, {"104", "DDDDC"}, "1234", 104,
                    true, "12348", 104, ""},
        ConvertCase{"middle characters that are no digits stay", {"104", "DDDDD"}, {"104", "DDDDDC"}, "12A45", 104,
                    true, "12A45", 104, ""}));

// A literal digit in the lookup body fails, surplus letters add nothing, and d or a stops the
// build. UPC-E types 102 and 112 compute their check only when six digits are built. With input
// SSDDD on 12345, part S is 12; the lookup SDDD places just its last character, giving 2345. S
// letters always go in front, so DDDSS still gives 12345.
INSTANTIATE_TEST_SUITE_P(
    Building, ConvertBarcodeTable,
    ::testing::Values(
        ConvertCase{"a digit in the lookup body", {"104", "DDD"}, {"104", "0DDD"}, "123", 104, false, "", 0, ""},
        ConvertCase{"UPC-E with number system digit", {"102", "SDDDDDDC"}, {"102", "SDDDDDDC"}, "04252610", 102,
                    true, "04252614", 102, ""},
        ConvertCase{"UPC-E add-on type uses the same check", {"112", "SDDDDDDCaa"}, {"112", "SDDDDDDCa"},
                    "0425261012", 112, true, "0425261412", 112, "12"},
        ConvertCase{"UPC-E six digits only", {"102", "DDDDDDC"}, {"102", "DDDDDDC"}, "4252610", 102, true,
                    "4252614", 102, ""},
        ConvertCase{"UPC-E fewer than six built: no check", {"102", "DDDDC"}, {"102", "DDDDC"}, "12345", 102, true,
                    "1234", 102, ""},
        ConvertCase{"Code 128 check copied twice", {"110", "DDDCC"}, {"110", "DDDCC"}, "12345", 110, true,
                    "1234545", 110, ""},
        ConvertCase{"EAN-128 check copied", {"120", "DDDC"}, {"120", "DDDC"}, "1239", 120, true, "1239", 120, ""},
        ConvertCase{"surplus S letters add nothing", {"104", "SSDDD"}, {"104", "SSSDDD"}, "12345", 104, true,
                    "12345", 104, ""},
        ConvertCase{"fewer S letters place the last ones", {"104", "SSDDD"}, {"104", "SDDD"}, "12345", 104, true,
                    "2345", 104, ""},
        ConvertCase{"S letters go to the very front in scanned order", {"104", "SSDDD"}, {"104", "DDDSS"}, "12345",
                    104, true, "12345", 104, ""},
        ConvertCase{"surplus D and A letters add nothing", {"104", "DDA"}, {"104", "DDDDAA"}, "123", 104, true,
                    "123", 104, "3"},
        ConvertCase{"d ends the build", {"104", "DDD"}, {"104", "dX"}, "123", 104, true, "123", 104, ""},
        ConvertCase{"a ends the build", {"104", "DDa"}, {"104", "DDaX"}, "123", 104, true, "123", 104, "3"},
        ConvertCase{"lookup prefix in front of S letters", {"104", "SDD"}, {"104", "PX\\DDS"}, "123", 104, true,
                    "PX123", 104, ""}));

// A variant's input text is a comma list of trimmed name=value items, and it applies when its S
// item equals part S exactly. Under 10402, 10403 and 10401 with S=99, S=21 and S=21, the 10403
// entry matches first. Its lookup DDD turns 21345 into 345, and the base entry's lookup prefix
// stays in front.
INSTANTIATE_TEST_SUITE_P(
    Variants, ConvertBarcodeTable,
    ::testing::Values(
        ConvertCase{"variant missing from the lookup list is never chosen", {"104", "SSd", "10401", "S=21"},
                    {"104", "SSd"}, "21345", 104, true, "21345", 104, ""},
        ConvertCase{"condition items are trimmed", {"104", "SSd", "10401", "X=1, S = 21 ,Y=2"},
                    {"104", "SSd", "10401", "d"}, "21345", 104, true, "345", 104, ""},
        ConvertCase{"the condition name is case-sensitive", {"104", "SSd", "10401", "s=21"},
                    {"104", "SSd", "10401", "d"}, "21345", 104, true, "21345", 104, ""},
        ConvertCase{"the value must equal part S exactly", {"104", "SSd", "10401", "S=2"},
                    {"104", "SSd", "10401", "d"}, "21345", 104, true, "21345", 104, ""},
        ConvertCase{"an item without = counts for nothing", {"104", "SSd", "10401", "S21"},
                    {"104", "SSd", "10401", "d"}, "21345", 104, true, "21345", 104, ""},
        ConvertCase{"the first matching variant in input order wins",
                    {"104", "SSd", "10402", "S=99", "10403", "S=21", "10401", "S=21"},
                    {"104", "SSd", "10401", "D", "10402", "DD", "10403", "DDD"}, "21345", 104, true, "345", 104, ""},
        ConvertCase{"the lookup prefix stays in front of a variant", {"104", "SSd", "10401", "S=21"},
                    {"104", "PRE\\SSd", "10401", "d"}, "21345", 104, true, "PRE345", 104, ""},
        ConvertCase{"a backslash in a variant lookup text fails", {"104", "SSd", "10401", "S=21"},
                    {"104", "SSd", "10401", "D\\D"}, "21345", 104, false, "", 0, ""},
        ConvertCase{"variants of another type do not apply", {"104", "SSd", "10301", "S=21"},
                    {"104", "SSd", "10301", "d"}, "21345", 104, true, "21345", 104, ""},
        ConvertCase{"variants come from the input list only", {"104", "SSd"},
                    {"104", "SSd", "10401", "d"}, "21345", 104, true, "21345", 104, ""}));

// The add-on is left-padded with zeros to the count of capital A in the -500 lookup entry and
// never cut. xAaAyA counts three, so 34 becomes 034, while 34567 stays whole against a width of
// two.
INSTANTIATE_TEST_SUITE_P(
    AddOnWidth, ConvertBarcodeTable,
    ::testing::Values(
        ConvertCase{"add-on longer than the width stays", {"104", "DDaaaaa"}, {"104", "DDa", "-500", "AA"},
                    "1234567", 104, true, "1234567", 104, "34567"},
        ConvertCase{"width counts capital A anywhere", {"104", "DDaaaaa"}, {"104", "DDa", "-500", "xAaAyA"},
                    "1234", 104, true, "1234", 104, "034"},
        ConvertCase{"an empty width entry pads nothing", {"104", "DDaaaaa"}, {"104", "DDa", "-500", ""},
                    "1234", 104, true, "1234", 104, "34"},
        ConvertCase{"no add-on, no padding", {"104", "DDaaaaa"}, {"104", "DDa", "-500", "AAAAA"},
                    "12", 104, true, "12", 104, ""},
        ConvertCase{"padding also after a failed build", {"104", "DDaaaaa"}, {"104", "DDAAX", "-500", "AAAAA"},
                    "1234", 104, false, "", 0, "00034"}));

// A scan turned into nothing but literal text would be a lost scan reported as a success.
INSTANTIATE_TEST_SUITE_P(
    NothingBuilt, ConvertBarcodeTable,
    ::testing::Values(
        ConvertCase{"a lookup that places nothing fails", {"104", "DDD"}, {"104", "PRE\\S"}, "123", 104, false, "",
                    0, ""},
        ConvertCase{"an empty variant lookup text fails", {"104", "SSd", "10401", "S=21"},
                    {"104", "SSd", "10401", ""}, "21345", 104, false, "", 0, ""},
        ConvertCase{"an add-on kept apart is not enough", {"104", "AA"}, {"104", "a"}, "12", 104, false, "", 0,
                    "12", true}));

// Nine items give four entries: each code text pairs with the item after it, and the unpaired
// 10401 at the end is dropped. A code text that is no number, or does not fit an int, becomes 0.
TEST(BarcodeMaskListFromItems, PairsCodesWithMasksInOrder) {
    const BarcodeMaskList list =
        BarcodeMaskListFromItems({"104", "F\\DDD", "-500", "AAAAA", "EAN13", "x", "99999999999", "", "10401"});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].code, 104);
    EXPECT_EQ(list[0].mask, "F\\DDD");
    EXPECT_EQ(list[1].code, -500);
    EXPECT_EQ(list[1].mask, "AAAAA");
    EXPECT_EQ(list[2].code, 0) << "a code text that is no number is no type";
    EXPECT_EQ(list[2].mask, "x");
    EXPECT_EQ(list[3].code, 0) << "an out-of-range code text is no type";
    // An empty item list gives an empty mask list.
    EXPECT_TRUE(BarcodeMaskListFromItems({}).empty());
}

}  // namespace
}  // namespace vantrel
