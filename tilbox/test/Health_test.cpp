// CheckHealth, COFreezeEvents, and the operations the service refuses (DirectIO, statistics,
// firmware), on a never-opened service with faked ports.
#include <gtest/gtest.h>

#include <climits>

#include "FakePorts.h"
#include "SerialDraw.h"
#include "TestSupport.h"
#include "UnopenedService.h"
#include "narrow_text.h"
#include "unique_resource.h"

using namespace tilbox;
using testsupport::TraceLines;
using testsupport::UnopenedServiceTest;
using Strings = std::vector<std::string>;
using Bytes = std::vector<BYTE>;

namespace {

// What the earlier check (level 2, or 3 before a level 2 check) left.
constexpr char kEarlierText[] = "External HealthCheck:Illegal";

// --- CheckHealth on an enabled device --------------------------------------------------------

struct HealthCase {
    // One CheckHealth level with the expected rc, extended code, CheckHealthText and trace lines,
    // plus whether a kick must reach the port.
    long level;
    int kickShortBy;  // bytes the kick write falls short
    long rc, extended;
    const char* text;  // CheckHealthText afterwards
    Strings lines;
    bool kicks;
};

// Level 1 kicks the drawer, and a short kick write turns the text to Failed while the trace still
// ends in "ok". Levels 2 and 3 return 0 without touching the port. Levels 0, 4 and -1 return 0
// with extended code 300001, trace only their entry line and keep the earlier text.
const HealthCase kHealthCases[] = {
    {1, 0, 0, 0, "Internal HealthCheck:Complete",
     {"+ CheckHealth(1)", "+ OpenDrawer() ", "- OpenDrawer:ok", "- CheckHealth: ok"}, true},
    {1, 1, 106, 10008, "Internal HealthCheck:Failed",
     {"+ CheckHealth(1)", "+ OpenDrawer() ", "- Failed:Open drawer timeout", "- CheckHealth: ok"}, true},
    {2, 0, 0, 0, "External HealthCheck:Illegal", {"+ CheckHealth(2)", "- Failed:ExternalCheckHealth"}, false},
    {3, 0, 0, 0, "Interactive HealthCheck:Illegal", {"+ CheckHealth(3)", "- Failed:InteractiveCheckHealth  "},
     false},
    {0, 0, 0, 300001, kEarlierText, {"+ CheckHealth(0)"}, false},
    {4, 0, 0, 300001, kEarlierText, {"+ CheckHealth(4)"}, false},
    {-1, 0, 0, 300001, kEarlierText, {"+ CheckHealth(-1)"}, false},
};

class CheckHealthTest : public UnopenedServiceTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(CheckHealthTest, EnabledDevice) {
    const HealthCase& c = GetParam();
    fake::Ports::Get().script.writeShortBy = c.kickShortBy;  // before the monitor runs
    Enable();
    // The level-2 case runs level 3 first, so its own call visibly changes the text; every other
    // case starts from the level-2 text.
    ASSERT_EQ(service.CheckHealth(c.level == 2 ? 3 : 2, nullptr), S_OK);  // an earlier text to replace or keep
    TraceLines::Clear();
    long rc = -5;
    EXPECT_EQ(service.CheckHealth(c.level, &rc), S_OK);
    EXPECT_EQ(rc, c.rc) << "level " << c.level;
    EXPECT_EQ(service.ResultCode(), c.rc);
    EXPECT_EQ(service.ResultCodeExtended(), c.extended) << "level " << c.level;
    EXPECT_EQ(service.State(), 2);
    EXPECT_EQ(Lines(), c.lines) << "level " << c.level;

    const auto calls = NewCalls();
    // Only the level-1 cases write, and the fixture's port is USB, so the single non-status call
    // is the fixed kick on Usb_WritePort.
    if (c.kicks) {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].function, "Usb_WritePort");
        EXPECT_EQ(calls[0].bytes, (Bytes{0x1B, 0x70, 0x00, 0xE0, 0xF0}));
    } else {
        // The message is built only when the expectation fails, that is when calls is not empty,
        // so calls[0] is then valid.
        EXPECT_TRUE(calls.empty()) << calls.size() << " port calls, first " << calls[0].function;
    }

    // The property's returned string is owned by unique_bstr and narrowed before it is compared
    // with the case's text.
    unique_bstr text;
    service.GetPropertyString(1000001, text.put());
    EXPECT_EQ(NarrowText(text.get()), c.text) << "level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(Health, CheckHealthTest, ::testing::ValuesIn(kHealthCases));

// Once disabled, every level, including level 0 which is out of range, returns 105 with extended
// code 0. The text from the earlier level-2 check stays, and not a single port call is added.
TEST_F(UnopenedServiceTest, CheckHealthWhileDisabledTouchesNothing) {
    Enable();
    ASSERT_EQ(service.CheckHealth(2, nullptr), S_OK);
    ASSERT_TRUE(service.EnableDevice(0));
    ASSERT_EQ(service.CheckHealthText(), kEarlierText);
    const size_t callsBefore = fake::Ports::Get().Calls().size();
    TraceLines::Clear();
    for (long level : {1L, 2L, 3L, 0L}) {
        long rc = -5;
        EXPECT_EQ(service.CheckHealth(level, &rc), S_OK);
        EXPECT_EQ(rc, 105) << "level " << level;
        EXPECT_EQ(service.ResultCodeExtended(), 0);
        EXPECT_EQ(service.CheckHealthText(), kEarlierText);
        EXPECT_EQ(Lines(), (Strings{"+ CheckHealth(" + std::to_string(level) + ")", "- Failed:Device is disabled"}));
    }
    EXPECT_EQ(fake::Ports::Get().Calls().size(), callsBefore);
}

// With a null result pointer the kick still happens and its outcome is still stored in ResultCode
// and the health text.
TEST_F(UnopenedServiceTest, CheckHealthWithoutAResultPointerStillKicks) {
    Enable();
    EXPECT_EQ(service.CheckHealth(1, nullptr), S_OK);
    EXPECT_EQ(service.ResultCode(), 0);
    EXPECT_EQ(service.CheckHealthText(), "Internal HealthCheck:Complete");
    EXPECT_EQ(NewCalls().size(), 1u);
}

// --- COFreezeEvents --------------------------------------------------------------------------

TEST_F(UnopenedServiceTest, COFreezeEventsWorksBeforeOpenAndKeepsTheResult) {
    // freeze is the VARIANT_BOOL passed in, entry the expected trace line, and stored what
    // property 4 must read afterwards.
    struct Case { VARIANT_BOOL freeze; const char* entry; long stored; };
    // Starting property 4 at 5 ensures the first case's 1 comes from COFreezeEvents.
    service.SetPropertyNumber(4, 5);
    // Any non-zero VARIANT_BOOL, whether -1, 1 or -32768, is stored as 1 and only VARIANT_FALSE as
    // 0. The entry line prints the raw value.
    for (const Case& c : {Case{VARIANT_TRUE, "+ COFreezeEvents(-1) ", 1}, Case{VARIANT_FALSE, "+ COFreezeEvents(0) ", 0},
                          Case{1, "+ COFreezeEvents(1) ", 1}, Case{SHRT_MIN, "+ COFreezeEvents(-32768) ", 1}}) {
        service.ClaimDevice(-2, nullptr);  // a result in force: 106, 300001
        TraceLines::Clear();
        long rc = -5;
        // COFreezeEvents hands 0 back through rc yet leaves ResultCode and ResultCodeExtended at
        // the 106/300001 the claim set.
        EXPECT_EQ(service.COFreezeEvents(c.freeze, &rc), S_OK);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(service.ResultCode(), 106);
        EXPECT_EQ(service.ResultCodeExtended(), 300001);
        EXPECT_EQ(Lines(), (Strings{c.entry, "- COFreezeEvents:ok"}));
        long number = -5;
        service.GetPropertyNumber(4, &number);
        EXPECT_EQ(number, c.stored) << c.entry;
    }
    // A null result pointer is accepted.
    EXPECT_EQ(service.COFreezeEvents(VARIANT_TRUE, nullptr), S_OK);
}

// --- DirectIO, statistics and firmware -------------------------------------------------------

// What the caller passes in; the service must hand all of it back as it was.
struct CallerArguments {
    // Copying is deleted because the destructor frees buffer, and a copy would free it twice.
    CallerArguments() = default;
    CallerArguments(const CallerArguments&) = delete;
    CallerArguments& operator=(const CallerArguments&) = delete;
    ~CallerArguments() { ::SysFreeString(buffer); }

    long data = 1234;
    long result = -77;
    BSTR buffer = ::SysAllocString(L"caller's buffer");
    // The original pointer lets Call tell whether the service replaced the caller's BSTR rather
    // than changing its text.
    BSTR const original = buffer;
    // The expected trace lines contain this name verbatim, "%s" included.
    unique_bstr fileName{::SysAllocString(L"C:\\fw\\drawer 100%s.bin")};
};

// One refused method: call is a captureless lambda stored as a plain function pointer, entry is
// its trace entry line and okLine the line it ends with when enabled.
struct Refused {
    const char* method;
    void (*call)(CSerialDraw& service, CallerArguments& args, long* pRC);
    const char* entry;
    const char* okLine;
};

const Refused kRefused[] = {
    {"DirectIO", [](CSerialDraw& s, CallerArguments& a, long* rc) { s.DirectIO(7, &a.data, &a.buffer, rc); },
     "+ DirectIO(7,pData,pString)", "- DirectIO:ok"},
    {"ResetStatistics", [](CSerialDraw& s, CallerArguments& a, long* rc) { s.ResetStatistics(a.buffer, rc); },
     "+ ResetStatistics:(StatisticsBuffer) ", "- ResetStatistics:ok"},
    {"RetrieveStatistics", [](CSerialDraw& s, CallerArguments& a, long* rc) { s.RetrieveStatistics(&a.buffer, rc); },
     "+ RetrieveStatistics(pStatisticsBuffer) ", "- RetrieveStatistics:ok"},
    {"UpdateStatistics", [](CSerialDraw& s, CallerArguments& a, long* rc) { s.UpdateStatistics(a.buffer, rc); },
     "+ UpdateStatistics:(StatisticsBuffer) ", "- UpdateStatistics:ok"},
    {"CompareFirmwareVersion",
     [](CSerialDraw& s, CallerArguments& a, long* rc) { s.CompareFirmwareVersion(a.fileName.get(), &a.result, rc); },
     "+ CompareFirmwareVersion(C:\\fw\\drawer 100%s.bin) ", "- CompareFirmwareVersion:ok"},
    {"UpdateFirmware", [](CSerialDraw& s, CallerArguments& a, long* rc) { s.UpdateFirmware(a.fileName.get(), rc); },
     "+ UpdateFirmware(C:\\fw\\drawer 100%s.bin) ", "- UpdateFirmware:ok"},
};

class RefusedTest : public UnopenedServiceTest, public ::testing::WithParamInterface<Refused> {
protected:
    // Calls the method and checks that the caller's arguments came back untouched.
    long Call() {
        // Each call gets fresh arguments. rc must match ResultCode, so the value handed back and
        // the stored value agree.
        const Refused& c = GetParam();
        CallerArguments args;
        long rc = -5;
        c.call(service, args, &rc);
        EXPECT_EQ(args.data, 1234) << c.method;
        EXPECT_EQ(args.result, -77) << c.method;
        EXPECT_EQ(args.buffer, args.original) << c.method;
        EXPECT_STREQ(args.buffer, L"caller's buffer") << c.method;
        EXPECT_EQ(rc, service.ResultCode()) << c.method;
        return rc;
    }
};

// Disabled gives 105 with extended code 0. Enabled gives 106 with extended code 10004, an "ok"
// trace line and no port traffic.
TEST_P(RefusedTest, DisabledThenEnabled) {
    const Refused& c = GetParam();
    EXPECT_EQ(Call(), 105) << c.method;
    EXPECT_EQ(service.ResultCodeExtended(), 0);
    EXPECT_EQ(Lines(), (Strings{c.entry, "- Failed:Device is disabled"}));

    Enable();
    EXPECT_EQ(Call(), 106) << c.method;
    EXPECT_EQ(service.ResultCodeExtended(), 10004);
    EXPECT_EQ(Lines(), (Strings{c.entry, c.okLine}));
    EXPECT_TRUE(NewCalls().empty()) << c.method << " used the port";

    CallerArguments args;
    // The claim sets ResultCode to 0, so the 106 checked afterwards can only come from the call
    // made without a result pointer.
    ASSERT_EQ(service.ClaimDevice(0, nullptr), S_OK);
    ASSERT_EQ(service.ResultCode(), 0);
    c.call(service, args, nullptr);
    EXPECT_EQ(service.ResultCode(), 106) << c.method << " without a result pointer";
}

INSTANTIATE_TEST_SUITE_P(Health, RefusedTest, ::testing::ValuesIn(kRefused));

// Null data, string, result and file name pointers are accepted by each refused method, and the
// last rc is still 106.
TEST_F(UnopenedServiceTest, RefusedOperationsTakeNullArguments) {
    Enable();
    long rc = -5;
    EXPECT_EQ(service.DirectIO(1, nullptr, nullptr, &rc), S_OK);
    EXPECT_EQ(service.RetrieveStatistics(nullptr, &rc), S_OK);
    EXPECT_EQ(service.CompareFirmwareVersion(nullptr, nullptr, &rc), S_OK);
    EXPECT_EQ(service.UpdateFirmware(nullptr, &rc), S_OK);
    EXPECT_EQ(rc, 106);
    const Strings lines = Lines();
    ASSERT_GE(lines.size(), 5u);
    // Each call traces two lines, so index 4 is the third call's entry. A null file name prints as
    // empty parentheses.
    EXPECT_EQ(lines[4], "+ CompareFirmwareVersion() ");
}

}  // namespace
