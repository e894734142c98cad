// Properties by OPOS index: what each index reads, which writes are taken, and what an index
// the service does not serve does to the caller's value and to the result.
#include <gtest/gtest.h>

#include <climits>

#include "FakePorts.h"
#include "PortLock.h"
#include "SerialDraw.h"
#include "TestSupport.h"
#include "UnopenedService.h"
#include "narrow_text.h"
#include "unique_resource.h"

using namespace tilbox;
using testsupport::Contains;
using testsupport::DeviceKey;
using testsupport::FakeControlObject;
using testsupport::TraceLines;
using testsupport::UnopenedServiceTest;
using Strings = std::vector<std::string>;

namespace {

// Set before each read, so a read that leaves the variable alone still reads 4242. For a row whose
// value is 0, a missing write then fails the check.
constexpr long kUntouched = 4242;  // what the caller had in *pNumber

// Turns an optional table line into the expected trace list. A null pointer gives an empty list,
// so such a read must trace nothing at all, not even an empty line.
Strings LineOrNothing(const char* line) { return line ? Strings{line} : Strings{}; }

// --- Number reads before any OpenService ----------------------------------------------------

struct NumberRead {
    long index;
    long value;
    const char* line;  // null: read without a line
};

// One row per number index served before any open. The result pair must still read 101 and -1
// after each read, as the test below checks, so reading ResultCode or ResultCodeExtended is itself
// a row like any other. The index names come from the rows' own comments and trace text.
const NumberRead kNumberReads[] = {
    {1, 0, nullptr},  // Claimed
    {3, 0, nullptr},  // DeviceEnabled
    {4, 0, nullptr},  // FreezeEvents
    {6, 101, "- ResultCode:101"},
    {7, -1, "- ResultCodeExtended:-1"},
    {8, 1011001, "- ServiceObjectVersion:1011001"},
    {9, 2, "- State:2"},
    {11, 0, "- BinaryConversion:0"},
    {13, 0, nullptr},  // PowerNotify
    {14, 2001, "- PowerState:2001"},
    {501, 0, "- CapPowerReporting:0"},
    {502, 0, "- CapStatisticsReporting:0"},
    {503, 0, "- CapUpdateStatistics:0"},
    {504, 0, "- CapCompareFirmwareVersion:0"},
    {505, 0, "- CapUpdateFirmware:0"},
    {1001, 0, "- DrawerOpened:0"},
    {1501, 1, "- CapStatus:1"},
    {1502, 0, "- CapStatusMultiDrawerDetect:0"},
};

// gtest builds a fresh fixture for every parameter row, so no row sees the service state, result
// codes or trace lines another row left behind.
class NumberReadTest : public UnopenedServiceTest, public ::testing::WithParamInterface<NumberRead> {};

// A served read returns S_OK, writes the value and leaves the result pair as it was. Reading a
// property therefore never counts as a successful call that would clear an earlier failure.
TEST_P(NumberReadTest, GivesTheValueAndKeepsTheResult) {
    const NumberRead& c = GetParam();
    long number = kUntouched;
    EXPECT_EQ(service.GetPropertyNumber(c.index, &number), S_OK);
    EXPECT_EQ(number, c.value) << "index " << c.index;
    EXPECT_EQ(service.ResultCode(), 101) << "index " << c.index;
    EXPECT_EQ(service.ResultCodeExtended(), -1) << "index " << c.index;
    // Compared as a whole list, so a read that traces an extra line fails as surely as one that
    // traces the wrong line.
    EXPECT_EQ(Lines(), LineOrNothing(c.line)) << "index " << c.index;
}

INSTANTIATE_TEST_SUITE_P(Properties, NumberReadTest, ::testing::ValuesIn(kNumberReads));

// Indices not served, the common ones the service lacks among them.
class UnservedNumberTest : public UnopenedServiceTest, public ::testing::WithParamInterface<long> {};

// Unlike a served read, an unserved index clears the result pair to 0 and 0, and it leaves the
// caller's variable alone. The failed claim sets a non-zero pair first, so the clearing can be
// seen.
TEST_P(UnservedNumberTest, LeavesTheCallersValueAndClearsTheResult) {
    const long index = GetParam();
    long rc = 0;
    service.ClaimDevice(-2, &rc);  // a failure in force: 106, 300001
    TraceLines::Clear();
    long number = kUntouched;
    EXPECT_EQ(service.GetPropertyNumber(index, &number), S_OK);
    EXPECT_EQ(number, kUntouched) << "index " << index;
    EXPECT_EQ(service.ResultCode(), 0);
    EXPECT_EQ(service.ResultCodeExtended(), 0);
    // The trace echoes the caller's untouched value. With the sentinel, index 506 gives "-
    // BadPropIndex:Index=506,*pNumber=4242".
    EXPECT_EQ(Lines(), Strings{"- BadPropIndex:Index=" + std::to_string(index) + ",*pNumber=4242"});
}

// Neighbours of served indices (2, 5, 10, 12, 15, 506, 1002, 1503), zero, a negative index, and
// 1000004. That last index is served only as a string, so the number and string tables are seen to
// be kept apart.
INSTANTIATE_TEST_SUITE_P(Properties, UnservedNumberTest,
                         ::testing::Values(2L, 5L, 10L, 12L, 0L, -1L, 15L, 506L, 1002L, 1503L, 1000004L));

// Two rounds show that reading does not reset the codes. If it did, the second round would see 0
// in place of 106 and 300001.
TEST_F(UnopenedServiceTest, ReadingTheResultDoesNotResetIt) {
    long rc = 0;
    service.ClaimDevice(-2, &rc);
    for (int read = 0; read < 2; ++read) {
        long number = 0;
        service.GetPropertyNumber(6, &number);
        EXPECT_EQ(number, 106) << "read " << read;
        service.GetPropertyNumber(7, &number);
        EXPECT_EQ(number, 300001) << "read " << read;
    }
}

// Each row scripts one reply byte, runs a single status check and then reads index 1001. 0x12 and
// 0x16 give opposite answers, and 0x00 reads like 0x12, so the reading follows the scripted byte.
TEST_F(UnopenedServiceTest, DrawerOpenedFollowsTheDevice) {
    struct Case { BYTE status; long opened; };
    for (const Case& c : {Case{0x12, 1}, Case{0x16, 0}, Case{0x00, 1}}) {
        fake::Ports::Get().script.replies = {{c.status}};
        {
            // The port lock is held only while CheckStatus runs. The inner block ends the hold
            // before the property read.
            PortLock::Hold hold;
            service.Device().CheckStatus(0);
        }
        // Drops the status check's own lines, so only the read's DrawerOpened line is compared.
        TraceLines::Clear();
        long number = -1;
        service.GetPropertyNumber(1001, &number);
        // std::hex makes the failure message show the byte as 12, 16 or 0.
        EXPECT_EQ(number, c.opened) << std::hex << int(c.status);
        EXPECT_EQ(Lines(), Strings{"- DrawerOpened:" + std::to_string(c.opened)});
    }
}

// --- String reads ----------------------------------------------------------------------------

struct StringRead {
    long index;
    const char* value;
    const char* line;
};

// String indices start at 1000001. Before an open the three device strings read empty, and the
// service description is fixed text.
const StringRead kStringReads[] = {
    {1000001, "", "- CheckHealthText:"},
    {1000002, "", "- DeviceDescription:"},
    {1000003, "", "- DeviceName:"},
    {1000004, "Ptr Drawer Service", "- ServiceObjectDescription:Ptr Drawer Service"},
};

class StringReadTest : public UnopenedServiceTest, public ::testing::WithParamInterface<StringRead> {};

// An empty property must still come back as an allocated zero-length BSTR. The assertion stops the
// row before the narrowed text is compared against a null pointer.
TEST_P(StringReadTest, HandsOutANewStringAndKeepsTheResult) {
    const StringRead& c = GetParam();
    unique_bstr text;
    EXPECT_EQ(service.GetPropertyString(c.index, text.put()), S_OK);
    ASSERT_TRUE(text) << "an empty property is an empty string, not none; index " << c.index;
    EXPECT_EQ(NarrowText(text.get()), c.value);
    EXPECT_EQ(service.ResultCode(), 101);
    EXPECT_EQ(service.ResultCodeExtended(), -1);
    EXPECT_EQ(Lines(), Strings{c.line});
}

INSTANTIATE_TEST_SUITE_P(Properties, StringReadTest, ::testing::ValuesIn(kStringReads));

class UnservedStringTest : public UnopenedServiceTest, public ::testing::WithParamInterface<long> {};

// The caller's pointer is preloaded, so the check can prove an unserved string index neither
// replaces it nor sets it to null. Unlike an unserved number read, the result pair stays 101 and
// -1, and the trace shows [Error] instead of a value.
TEST_P(UnservedStringTest, WritesNoStringAndKeepsTheResult) {
    const long index = GetParam();
    unique_bstr callers(::SysAllocString(L"caller's"));
    BSTR text = callers.get();
    EXPECT_EQ(service.GetPropertyString(index, &text), S_OK);
    EXPECT_EQ(text, callers.get()) << "index " << index;
    EXPECT_EQ(service.ResultCode(), 101);
    EXPECT_EQ(service.ResultCodeExtended(), -1);
    EXPECT_EQ(Lines(), Strings{"- BadPropIndex:Index=" + std::to_string(index) + ",*pString=[Error]"});
}

// 1000000 and 1000005 lie just outside the served string range 1000001 to 1000004. Index 6 is
// served only as a number, and 0 and -1 are served as neither.
INSTANTIATE_TEST_SUITE_P(Properties, UnservedStringTest, ::testing::Values(1000005L, 1000000L, 6L, 0L, -1L));

// The description holds %s so that any path passing it through a printf-style format would change
// it. It must come back and be traced exactly as stored.
TEST_F(UnopenedServiceTest, OpenedServiceNamesItsDevice) {
    DeviceKey key("PropertiesDrawer");
    key.SetDword("TraceFlag", 1);
    key.SetDword("PortFlag", 2);
    key.SetDword("OpenStatusPhase", 0);
    key.SetText("DeviceDesc", "Drawer 100%s on the printer");
    FakeControlObject controlObject({L"SODirectIO", L"SOStatusUpdate"});
    ASSERT_EQ(testsupport::OpenCashDrawer(service, "PropertiesDrawer", &controlObject), 0);
    // Drops the open's lines, so the comparison holds only the two reads, in call order.
    TraceLines::Clear();

    unique_bstr name, description;
    service.GetPropertyString(1000003, name.put());
    service.GetPropertyString(1000002, description.put());
    EXPECT_EQ(NarrowText(name.get()), "PropertiesDrawer");
    EXPECT_EQ(NarrowText(description.get()), "Drawer 100%s on the printer");
    EXPECT_EQ(Lines(), (Strings{"- DeviceName:PropertiesDrawer", "- DeviceDescription:Drawer 100%s on the printer"}));
    service.CloseService(nullptr);
}

// A null out pointer still gets S_OK and still traces. A served read logs its value, and an
// unserved number read logs *pNumber=0 because there is no caller value to echo. The string reads
// trace as they do with a pointer.
TEST_F(UnopenedServiceTest, NullOutPointersAreNotWrittenTo) {
    EXPECT_EQ(service.GetPropertyNumber(6, nullptr), S_OK);
    EXPECT_EQ(service.GetPropertyNumber(2, nullptr), S_OK);
    EXPECT_EQ(service.GetPropertyString(1000004, nullptr), S_OK);
    EXPECT_EQ(service.GetPropertyString(1000005, nullptr), S_OK);
    EXPECT_EQ(Lines(), (Strings{"- ResultCode:101", "- BadPropIndex:Index=2,*pNumber=0",
                                "- ServiceObjectDescription:Ptr Drawer Service",
                                "- BadPropIndex:Index=1000005,*pString=[Error]"}));
}

// --- Number writes ---------------------------------------------------------------------------

struct NumberWrite {
    // Index and value handed to SetPropertyNumber.
    long index, number;
    // Result pair expected after the write: 0 and 0 for a write that was taken, 106 and 10005 for
    // a refused one.
    long rc, extended;
    const char* line;
    long readIndex, readValue;  // what a read afterwards gives
};

// Refused writes leave the old value in place. Writing 6 to index 6 leaves ResultCode at 106, the
// refusal's own code, not 6. FreezeEvents keeps any value, including 5 and -1. PowerNotify takes 1
// but reads back 0. Unserved indices such as 2 and 1000003 expect kUntouched, because the read
// afterwards leaves the caller's value.
const NumberWrite kNumberWrites[] = {
    {11, 2, 0, 0, "- BinaryConversion=2", 11, 2},
    {11, 0, 0, 0, "- BinaryConversion=0", 11, 0},
    {13, 1, 0, 0, "- PowerNotify=1", 13, 0},  // accepted, not kept
    {4, 5, 0, 0, "- FreezeEvents=5", 4, 5},
    {4, -1, 0, 0, "- FreezeEvents=-1", 4, -1},
    {6, 6, 106, 10005, "- BadPropIndex:Index=6,Number=6", 6, 106},
    {7, 0, 106, 10005, "- BadPropIndex:Index=7,Number=0", 7, 10005},
    {1, 1, 106, 10005, "- BadPropIndex:Index=1,Number=1", 1, 0},
    {8, 1, 106, 10005, "- BadPropIndex:Index=8,Number=1", 8, 1011001},
    {9, 1, 106, 10005, "- BadPropIndex:Index=9,Number=1", 9, 2},
    {505, 1, 106, 10005, "- BadPropIndex:Index=505,Number=1", 505, 0},
    {1001, 1, 106, 10005, "- BadPropIndex:Index=1001,Number=1", 1001, 0},
    {1501, 0, 106, 10005, "- BadPropIndex:Index=1501,Number=0", 1501, 1},
    {2, 2, 106, 10005, "- BadPropIndex:Index=2,Number=2", 2, kUntouched},  // DataEventEnabled
    {1000003, 1, 106, 10005, "- BadPropIndex:Index=1000003,Number=1", 1000003, kUntouched},
};

class NumberWriteTest : public UnopenedServiceTest, public ::testing::WithParamInterface<NumberWrite> {};

TEST_P(NumberWriteTest, TakesOrRefusesTheValue) {
    const NumberWrite& c = GetParam();
    long rc = 0;
    service.ClaimDevice(-2, &rc);  // a failure in force, so a success is seen to clear it
    TraceLines::Clear();
    // A refused write still returns S_OK. The refusal shows only in the result codes.
    EXPECT_EQ(service.SetPropertyNumber(c.index, c.number), S_OK);
    EXPECT_EQ(service.ResultCode(), c.rc) << "index " << c.index;
    EXPECT_EQ(service.ResultCodeExtended(), c.extended) << "index " << c.index;
    EXPECT_EQ(Lines(), Strings{c.line});
    long number = kUntouched;
    service.GetPropertyNumber(c.readIndex, &number);
    EXPECT_EQ(number, c.readValue) << "index " << c.readIndex;
}

INSTANTIATE_TEST_SUITE_P(Properties, NumberWriteTest, ::testing::ValuesIn(kNumberWrites));

// The steps show BinaryConversion takes 1 and 2, and the table above shows 0. The values 3, -1,
// LONG_MIN and LONG_MAX are refused with 106 and 10006 and keep the last stored value. Each step
// expects exactly one line, so Lines() must hand back only the lines traced since its previous
// call.
TEST_F(UnopenedServiceTest, BinaryConversionOutsideItsRangeKeepsTheOldValue) {
    struct Step { long number, rc, extended, stored; };
    for (const Step& s : {Step{2, 0, 0, 2}, Step{3, 106, 10006, 2}, Step{-1, 106, 10006, 2},
                          Step{LONG_MIN, 106, 10006, 2}, Step{1, 0, 0, 1}, Step{LONG_MAX, 106, 10006, 1}}) {
        EXPECT_EQ(service.SetPropertyNumber(11, s.number), S_OK);
        EXPECT_EQ(service.ResultCode(), s.rc) << s.number;
        EXPECT_EQ(service.ResultCodeExtended(), s.extended) << s.number;
        EXPECT_EQ(service.BinaryConversion(), s.stored) << s.number;
        const std::string written = "- BinaryConversion=" + std::to_string(s.number);
        // A refused value traces the written line with " is BadPropVal" appended, for example "-
        // BinaryConversion=3 is BadPropVal".
        EXPECT_EQ(Lines(), Strings{s.rc ? written + " is BadPropVal" : written});
    }
}

// With openResult 0 the fake port refuses to open. The enable returns S_FALSE with 106 and 10009,
// starts no monitor, and DeviceEnabled still reads 0. Contains is used because other lines may
// fall between the two checked ones.
TEST_F(UnopenedServiceTest, DeviceEnabledWhileThePortCannotOpenStaysDisabled) {
    fake::Ports::Get().script.openResult = 0;
    EXPECT_EQ(service.SetPropertyNumber(3, 1), S_FALSE);
    EXPECT_EQ(service.ResultCode(), 106);
    EXPECT_EQ(service.ResultCodeExtended(), 10009);
    EXPECT_FALSE(service.Monitor().Running());
    const Strings lines = Lines();
    EXPECT_TRUE(Contains(lines, "- DeviceEnabled=1"));
    EXPECT_TRUE(Contains(lines, "- Open port failure"));
    long number = -1;
    service.GetPropertyNumber(3, &number);
    EXPECT_EQ(number, 0);
}

// A working enable and disable make exactly three port calls: open, one option setting, close.
// After the disable, ResultCode is 0.
TEST_F(UnopenedServiceTest, DeviceEnabledOpensAndClosesThePort) {
    EXPECT_EQ(service.SetPropertyNumber(3, 1), S_OK);
    long number = -1;
    service.GetPropertyNumber(3, &number);
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(service.Monitor().Running());
    EXPECT_EQ(service.SetPropertyNumber(3, 0), S_OK);
    service.GetPropertyNumber(3, &number);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(service.ResultCode(), 0);
    EXPECT_EQ(fake::Ports::Get().Functions(),
              (Strings{"Usb_OpenPort", "Usb_SetDeviceOption", "Usb_ClosePort"}));
}

// --- String writes ---------------------------------------------------------------------------

struct StringWrite {
    long index;
    const wchar_t* text;  // null: a null BSTR
    const char* line;
};

// Written strings are only traced. 1000003 and 1000001 leave DeviceName and CheckHealthText empty,
// and 1000004 keeps its fixed description. The "%s %d" row shows the text is traced literally.
// Indices 0 and -7 are accepted as well, and a null BSTR traces like an empty one.
const StringWrite kStringWrites[] = {
    {1000003, L"NewName", "- SetPropertyString:NewName"},
    {1000001, L"Healthy", "- SetPropertyString:Healthy"},
    {1000004, L"100%s %d", "- SetPropertyString:100%s %d"},
    {0, L"", "- SetPropertyString:"},
    {-7, nullptr, "- SetPropertyString:"},
};

class StringWriteTest : public UnopenedServiceTest, public ::testing::WithParamInterface<StringWrite> {};

TEST_P(StringWriteTest, IsAcceptedAndChangesNothing) {
    const StringWrite& c = GetParam();
    service.SetPropertyNumber(6, 0);  // a failure in force: 106, 10005
    TraceLines::Clear();
    // The row with no text gets a null BSTR, not an allocated empty one.
    unique_bstr text(c.text ? ::SysAllocString(c.text) : nullptr);
    EXPECT_EQ(service.SetPropertyString(c.index, text.get()), S_OK);
    // Any string write, at any index, clears the failure set up before it to 0 and 0.
    EXPECT_EQ(service.ResultCode(), 0);
    EXPECT_EQ(service.ResultCodeExtended(), 0);
    EXPECT_EQ(Lines(), Strings{c.line});
    EXPECT_EQ(service.DeviceName(), "");
    EXPECT_EQ(service.CheckHealthText(), "");
    unique_bstr description;
    service.GetPropertyString(1000004, description.put());
    EXPECT_EQ(NarrowText(description.get()), "Ptr Drawer Service");
}

INSTANTIATE_TEST_SUITE_P(Properties, StringWriteTest, ::testing::ValuesIn(kStringWrites));

// WideBstr must return an allocated zero-length string for empty text, not null. The round trips
// cover a backslash, a %s and a 5000-character text. Their lengths are checked in characters,
// which equal the narrow sizes for these ASCII texts.
TEST(WideBstr, EmptyTextIsAnEmptyStringAndTextRoundTrips) {
    unique_bstr empty(WideBstr(""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(::SysStringLen(empty.get()), 0u);
    for (const std::string& text : Strings{"Ptr Drawer Service", "a\\b c%s", std::string(5000, 'x')}) {
        unique_bstr wide(WideBstr(text));
        ASSERT_TRUE(wide);
        EXPECT_EQ(::SysStringLen(wide.get()), text.size());
        EXPECT_EQ(NarrowText(wide.get()), text);
    }
}

}  // namespace
