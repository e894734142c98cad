#include "PortName.h"

#include <string>

#include <gtest/gtest.h>

namespace portlib {
namespace {

// One table row. `name` and `family` go to the call as they are, null included. An `index` of 0
// means the name must be refused.
struct NameCase {
    const char* name;
    const char* family;
    int index;
};

class PortIndexFromNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortIndexFromNameTable, GivesTheIndexOrZero) {
    const NameCase& c = GetParam();
    // The null checks keep the failure message printable for the rows that pass nullptr.
    EXPECT_EQ(PortIndexFromName(c.name, c.family), c.index)
        << '"' << (c.name ? c.name : "(null)") << "\" as " << (c.family ? c.family : "(null)");
}

// For example, "COM01" gives 0 although 1 is in range, because a leading zero is refused.
// "\\?\COM3" gives 0 because only the "\\.\" prefix is taken.
INSTANTIATE_TEST_SUITE_P(
    Names, PortIndexFromNameTable,
    ::testing::Values(
        NameCase{"COM1", "COM", 1}, NameCase{"com1", "COM", 1}, NameCase{"CoM12", "COM", 12},
        NameCase{"COM255", "COM", 255}, NameCase{"LPT3", "LPT", 3}, NameCase{"lpt3", "LPT", 3},
        NameCase{"\\\\.\\COM3", "COM", 3}, NameCase{"\\\\.\\com200", "COM", 200},
        NameCase{"\\\\.\\LPT1", "LPT", 1},
        // out of range or malformed numbers
        NameCase{"COM0", "COM", 0}, NameCase{"COM256", "COM", 0}, NameCase{"COM01", "COM", 0},
        NameCase{"COM99999999999999999999", "COM", 0}, NameCase{"COM-1", "COM", 0},
        NameCase{"COM+1", "COM", 0}, NameCase{"COM", "COM", 0}, NameCase{"COMx", "COM", 0},
        NameCase{"COM1x", "COM", 0},
        // decorations the port name does not take
        NameCase{" COM1", "COM", 0}, NameCase{"COM1 ", "COM", 0}, NameCase{"COM 1", "COM", 0},
        NameCase{"COM1:", "COM", 0}, NameCase{"\\\\?\\COM3", "COM", 0},
        NameCase{"\\\\.COM3", "COM", 0}, NameCase{"\\\\.\\\\\\.\\COM3", "COM", 0},
        // another family, or nothing
        NameCase{"LPT1", "COM", 0}, NameCase{"COM1", "LPT", 0}, NameCase{"", "COM", 0},
        NameCase{nullptr, "COM", 0}, NameCase{"COM1", nullptr, 0}, NameCase{"1", "", 0}));

// The returned `text` is the family and index behind the "\\.\" prefix, so COM with 7 becomes
// \\.\COM7.
TEST(PortDevicePath, IsTheWin32DeviceName) {
    EXPECT_STREQ(PortDevicePath("COM", 7).text, "\\\\.\\COM7");
    EXPECT_STREQ(PortDevicePath("LPT", 255).text, "\\\\.\\LPT255");
}

}  // namespace
}  // namespace portlib
