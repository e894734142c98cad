// OpenService against real device keys: every way the configuration can stop the open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FakePorts.h"
#include "OposCodes.h"
#include "PortFlag.h"
#include "SerialDraw.h"
#include "TestSupport.h"
#include "unique_resource.h"

using namespace tilbox;
using testsupport::Contains;
using testsupport::DeviceKey;
using testsupport::FakeControlObject;
using testsupport::OpenCashDrawer;
using testsupport::TraceLines;

namespace {

// Holds what one open produced: OpenService's rc, GetOpenResult's value, the extended code, and
// the trace lines written since the last Clear or Take.
struct OpenOutcome {
    long rc;
    long openResult;
    long extended;
    std::vector<std::string> lines;
};

// FakeControlObject answers only for the names it is given, and it records in asked every name it
// is asked for.
const std::vector<std::wstring> kBothEvents = {L"SODirectIO", L"SOStatusUpdate"};

// Checks that the returned rc equals ResultCode. Taking the lines drains TraceLines, so each call
// sees only its own open. The -7 start shows whether GetOpenResult wrote nothing.
OpenOutcome Open(CSerialDraw& service, const std::string& name, IDispatch* controlObject) {
    const long rc = OpenCashDrawer(service, name, controlObject);
    EXPECT_EQ(rc, service.ResultCode());
    long openResult = -7;
    EXPECT_EQ(service.GetOpenResult(&openResult), S_OK);
    return {rc, openResult, service.ResultCodeExtended(), TraceLines::Take()};
}

class OpenServiceTest : public ::testing::Test {
protected:
    // The fixture writes no device key. Each test builds its own, so cases do not share registry
    // state.
    void SetUp() override {
        fake::Ports::Get().Reset();
        TraceLines::Clear();
        service.Trace().SetLevel(1);  // see the lines written before TraceFlag is read
    }
    CSerialDraw service{testsupport::RecordingSeams()};
    FakeControlObject controlObject{kBothEvents};
};

// label names both the test instance and its key. change breaks one value of a fully written
// serial key. Every one of expectedLines must appear in the trace.
struct ConfigCase {
    const char* label;
    std::function<void(const DeviceKey&)> change;
    long rc, openResult, extended;
    std::vector<std::string> expectedLines;
    // A value read after the failing one, removed too: its failure line must not follow.
    const char* laterValue = nullptr;
    const char* laterLine = nullptr;
};

class OpenServiceFailures : public OpenServiceTest, public ::testing::WithParamInterface<ConfigCase> {};

// A failed read must stop the open before the event methods are looked up. So configuration
// reading comes first, and the success line never appears.
TEST_P(OpenServiceFailures, StopAtTheFirstUnreadableValue) {
    const ConfigCase& c = GetParam();
    // The label suffix gives each case its own key.
    DeviceKey key(std::string("OpenFailure_") + c.label);
    key.WriteSerialDrawer();
    c.change(key);
    // If reading went on past the failing value, the later value's own failure line would then
    // appear.
    if (c.laterValue) key.Remove(c.laterValue);

    const OpenOutcome outcome = Open(service, key.Name(), &controlObject);
    EXPECT_EQ(outcome.rc, c.rc);
    EXPECT_EQ(outcome.openResult, c.openResult);
    EXPECT_EQ(outcome.extended, c.extended);
    for (const std::string& line : c.expectedLines) EXPECT_TRUE(Contains(outcome.lines, line)) << "missing: " << line;
    EXPECT_FALSE(Contains(outcome.lines, "- OpenService:  ok"));
    if (c.laterLine) {
        EXPECT_FALSE(Contains(outcome.lines, c.laterLine)) << "read on past the failing value";
    }
    EXPECT_TRUE(controlObject.asked.empty()) << "event methods looked up after a failed read";
}

// Builds a change that deletes one value from the key.
auto Missing(const char* value) {
    return [value](const DeviceKey& key) { key.Remove(value); };
}

// These strings are compared exactly, spacing and spelling included, as the service writes them.
const char* const kPortLine = "-  Failed: physical port is empty";
const char* const kBaudLine = "-  Failed: BaudRate is empty";
const char* const kInputTimeLine = "-  Failed: InputTime is empty";
const char* const kPhaseLine = "-  Failed: OpenStatusPhase is empty";

// Values are read in table order: PortFlag, Port, BaudRate, the other serial values, InputTime,
// then the pulse and pin values, then OpenStatusPhase. Extended is 10001 up to InputTime and 10002
// from PulseOnTime on. Only a bad Port, and USB's missing phase, give openResult 401; the rest
// give 403. For example, a missing PortFlag reports registry error 2, and a text PortFlag reports
// 13. For the serial values after BaudRate, the later value checked is InputTime.
const ConfigCase kFailures[] = {
    {"PortFlag", Missing("PortFlag"), 106, 403, 10001, {"-  Failed: Port flag ", " Reg.QueryDWORDValue error 2"},
     "Port", kPortLine},
    {"PortFlagAsText", [](const DeviceKey& k) { k.SetText("PortFlag", "0"); }, 106, 403, 10001,
     {"-  Failed: Port flag ", " Reg.QueryDWORDValue error 13"}, "Port", kPortLine},
    // Longer than a number: the registry's own answer (234, more data) is what the line shows.
    {"PortFlagAsLongText", [](const DeviceKey& k) { k.SetText("PortFlag", "serial port"); }, 106, 403, 10001,
     {"-  Failed: Port flag ", " Reg.QueryDWORDValue error 234"}, "Port", kPortLine},
    {"Port", Missing("Port"), 106, 401, 10001, {kPortLine, " Reg.QueryStringValue error 2"}, "BaudRate", kBaudLine},
    {"PortAsNumber", [](const DeviceKey& k) { k.SetDword("Port", 1); }, 106, 401, 10001,
     {kPortLine, " Reg.QueryStringValue error 13"}, "BaudRate", kBaudLine},
    {"BaudRateAsText", [](const DeviceKey& k) { k.SetText("BaudRate", "9600"); }, 106, 403, 10001, {kBaudLine},
     "InputTime", kInputTimeLine},
    {"BitLength", Missing("BitLength"), 106, 403, 10001, {"-  Failed: BitLength is empty"}, "InputTime",
     kInputTimeLine},
    {"StopBit", Missing("StopBit"), 106, 403, 10001, {"-  Failed: StopBit is empty"}, "InputTime", kInputTimeLine},
    {"HandShake", Missing("HandShake"), 106, 403, 10001, {"-  Failed: HandShake is empty"}, "InputTime",
     kInputTimeLine},
    {"Parity", Missing("Parity"), 106, 403, 10001, {"-  Failed: Parity is empty"}, "InputTime", kInputTimeLine},
    {"OutputBuf", Missing("OutputBuf"), 106, 403, 10001, {"-  Failed: OutputBuf is empty"}, "InputTime",
     kInputTimeLine},
    {"OutputTime", Missing("OutputTime"), 106, 403, 10001, {"-  Failed: OutputtTime is empty"}, "InputTime",
     kInputTimeLine},
    {"InputBuf", Missing("InputBuf"), 106, 403, 10001, {"-  Failed: InputBuf is empty"}, "InputTime",
     kInputTimeLine},
    {"InputTime", Missing("InputTime"), 106, 403, 10001, {kInputTimeLine}, "PulseOnTime",
     "-  Failed: PulseOnTime is empty"},
    {"PulseOnTime", Missing("PulseOnTime"), 106, 403, 10002, {"-  Failed: PulseOnTime is empty"},
     "OpenStatusPhase", kPhaseLine},
    {"PulseOffTime", Missing("PulseOffTime"), 106, 403, 10002, {"-  Failed: PulsOffTime is empty"},
     "OpenStatusPhase", kPhaseLine},
    {"ConnectorPinNo", Missing("ConnectorPinNo"), 106, 403, 10002, {"-  Failed: ConnectorPinNo is empty"},
     "OpenStatusPhase", kPhaseLine},
    {"OpenStatusPhase", Missing("OpenStatusPhase"), 106, 403, 10002, {kPhaseLine}},
    {"ParallelPulse", [](const DeviceKey& k) { k.SetDword("PortFlag", 1); k.Remove("PulseOnTime"); }, 106, 403,
     10002, {"-  Failed: PulseOnTime is empty"}, "OpenStatusPhase", kPhaseLine},
    {"UsbPhase", [](const DeviceKey& k) { k.SetDword("PortFlag", 2); k.Remove("OpenStatusPhase"); }, 106, 401,
     10001, {kPhaseLine}},
};

// gtest names each instance after its label, so labels must stay unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Config, OpenServiceFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.label); });

// With no key at all, the open gives 109 with openResult 10002 and extended 0. The trace reports
// Reg.Open error 2.
TEST_F(OpenServiceTest, MissingDeviceKeyGivesNoExist) {
    const OpenOutcome outcome = Open(service, "NoSuchDrawer_Tilbox", &controlObject);
    EXPECT_EQ(outcome.rc, 109);
    EXPECT_EQ(outcome.openResult, 10002);
    EXPECT_EQ(outcome.extended, 0);
    EXPECT_TRUE(Contains(outcome.lines, "-  Failed: sub device key no exist(109)"));
    EXPECT_TRUE(Contains(outcome.lines, " Reg.Open error 2"));
}

// A full serial key opens with exactly these four trace lines in this order, and without a single
// port call.
TEST_F(OpenServiceTest, SucceedsAndReadsEverythingForASerialDrawer) {
    DeviceKey key("OpenSerial");
    key.WriteSerialDrawer();
    key.SetDword("PulseOnTime", 100);
    const OpenOutcome outcome = Open(service, key.Name(), &controlObject);
    EXPECT_EQ(outcome.rc, 0);
    EXPECT_EQ(outcome.openResult, 0);
    EXPECT_EQ(outcome.extended, 0);
    EXPECT_EQ(service.DeviceDescription(), "Drawer on receipt printer");
    EXPECT_EQ(service.DeviceName(), key.Name());
    EXPECT_EQ(service.DeviceClass(), "CashDrawer");
    EXPECT_EQ(service.Config().Port, "COM3");
    EXPECT_EQ(service.Config().BaudRate, 9600);
    EXPECT_EQ(service.Config().PulseOnTime, 100);
    EXPECT_EQ(service.ControlObject(), &controlObject);
    EXPECT_TRUE(service.EventsOpen());
    EXPECT_EQ(service.Events().StatusUpdateDispId(), 2);
    const std::vector<std::string> expectedOrder = {
        "-  OK: trace flag is 1", "+  OpenService(CashDrawer,OpenSerial, pIDispatch)", "- OpenService:  ok",
        "-  GetOpenResult:0"};
    EXPECT_EQ(outcome.lines, expectedOrder);
    EXPECT_EQ(fake::Ports::Get().Calls().size(), 0u) << "opening touches no port";
}

// A PortFlag of 7 needs no other values and still opens. The flag is then visible module-wide
// through ModulePortFlag.
TEST_F(OpenServiceTest, PortFlagOutsideTheFamiliesNeedsNoPortValues) {
    DeviceKey key("OpenNoPort");
    key.SetDword("PortFlag", 7);
    const OpenOutcome outcome = Open(service, key.Name(), &controlObject);
    EXPECT_EQ(outcome.rc, 0);
    EXPECT_EQ(outcome.openResult, 0);
    EXPECT_EQ(ModulePortFlag(), 7);
}

// With PortFlag 2, OpenStatusPhase is the only further value needed, unlike the serial case.
TEST_F(OpenServiceTest, UsbNeedsOnlyTheStatusPhase) {
    DeviceKey key("OpenUsb");
    key.SetDword("PortFlag", 2);
    key.SetDword("OpenStatusPhase", 1);
    EXPECT_EQ(Open(service, key.Name(), &controlObject).rc, 0);
    EXPECT_EQ(service.Config().OpenStatusPhase, 1);
}

// A description of the wrong type gives a failure line and error 13, but the open still returns 0.
TEST_F(OpenServiceTest, DescriptionOfTheWrongTypeIsReportedAndTheOpenGoesOn) {
    DeviceKey key("OpenDescNumber");
    key.WriteSerialDrawer();
    key.SetDword("DeviceDesc", 5);
    const OpenOutcome outcome = Open(service, key.Name(), &controlObject);
    EXPECT_EQ(outcome.rc, 0);
    EXPECT_TRUE(Contains(outcome.lines, "-  Failed: physical device description is empty"));
    EXPECT_TRUE(Contains(outcome.lines, " Reg.QueryStringValue error 13"));
}

// An empty text Port is not treated as missing. The empty name reaches the enable's Com_GetIndex
// lookup unchanged.
TEST_F(OpenServiceTest, PortWithNoDataIsNoErrorAndReachesTheLookupEmpty) {
    DeviceKey key("OpenPortNoData");
    key.WriteSerialDrawer();
    key.SetEmptyText("Port");
    const OpenOutcome outcome = Open(service, key.Name(), &controlObject);
    EXPECT_EQ(outcome.rc, 0);
    EXPECT_FALSE(Contains(outcome.lines, "-  Failed: physical port is empty"));
    EXPECT_EQ(service.SetDeviceEnabled(1), S_OK);
    const auto calls = fake::Ports::Get().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].function, "Com_GetIndex");
    EXPECT_EQ(calls[0].name, "");
    (void)service.EnableDevice(0);
}

// The event methods are asked for in order, SODirectIO first; the first one missing fails
// the open, and the other's failure line never shows.
struct MissingEventCase {
    const char* label;
    std::vector<std::wstring> supported;
    // Expected exactly once in the trace.
    const char* failedLine;
    const char* absentLine;
    // The exact names looked up, in order. The lookup stops at the first missing name.
    std::vector<std::wstring> asked;
};

// Without SODirectIO, SOStatusUpdate is never asked for. Without SOStatusUpdate, both names are
// asked for.
const MissingEventCase kMissingEvents[] = {
    {"NoDirectIO", {L"SOStatusUpdate"}, "-  Failed: Doesn't support SODirectIO event methods ",
     "-  Failed: Doesn't support SOStatusUpdate event methods ", {L"SODirectIO"}},
    {"NoStatusUpdate", {L"SODirectIO"}, "-  Failed: Doesn't support SOStatusUpdate event methods ",
     "-  Failed: Doesn't support SODirectIO event methods ", {L"SODirectIO", L"SOStatusUpdate"}},
};

class ControlObjectWithoutAnEvent : public OpenServiceTest, public ::testing::WithParamInterface<MissingEventCase> {};

// Both cases fail with 106, 402 and 10003 and write the summary line. Afterwards no control object
// is held and no events are open.
TEST_P(ControlObjectWithoutAnEvent, FailsTheOpenAtTheFirstMissingName) {
    const MissingEventCase& c = GetParam();
    DeviceKey key(std::string("OpenWithout_") + c.label);
    key.WriteSerialDrawer();
    FakeControlObject partial(c.supported);
    const OpenOutcome outcome = Open(service, key.Name(), &partial);
    EXPECT_EQ(outcome.rc, 106);
    EXPECT_EQ(outcome.openResult, 402);
    EXPECT_EQ(outcome.extended, 10003);
    EXPECT_EQ(std::count(outcome.lines.begin(), outcome.lines.end(), c.failedLine), 1);
    EXPECT_FALSE(Contains(outcome.lines, c.absentLine));
    EXPECT_TRUE(Contains(outcome.lines, "-  Failed: CO Doesn't support all of initial release's event methods "));
    EXPECT_EQ(partial.asked, c.asked);
    EXPECT_EQ(service.ControlObject(), nullptr);
    EXPECT_FALSE(service.EventsOpen());
}

INSTANTIATE_TEST_SUITE_P(Events, ControlObjectWithoutAnEvent, ::testing::ValuesIn(kMissingEvents),
                         [](const auto& info) { return std::string(info.param.label); });

// A null IDispatch fails with the same rc and openResult as a control object missing an event
// name.
TEST_F(OpenServiceTest, NullControlObjectFailsLikeAMissingEventMethod) {
    DeviceKey key("OpenNullDispatch");
    key.WriteSerialDrawer();
    const OpenOutcome outcome = Open(service, key.Name(), nullptr);
    EXPECT_EQ(outcome.rc, 106);
    EXPECT_EQ(outcome.openResult, 402);
}

// A registry change made while open is not seen until the service is closed and opened again: 9600
// stays until the reopen reads 38400.
TEST_F(OpenServiceTest, ChangesInTheRegistryCountAtTheNextOpen) {
    DeviceKey key("OpenReread");
    key.WriteSerialDrawer();
    ASSERT_EQ(Open(service, key.Name(), &controlObject).rc, 0);
    key.SetDword("BaudRate", 38400);
    EXPECT_EQ(service.Config().BaudRate, 9600);
    long rc = 0;
    service.CloseService(&rc);
    ASSERT_EQ(Open(service, key.Name(), &controlObject).rc, 0);
    EXPECT_EQ(service.Config().BaudRate, 38400);
}

// A fresh service with no TraceFlag in its key writes no lines at all. The streamed front() runs
// only when the check fails, and then the vector is not empty.
TEST(OpenServiceTrace, NewObjectWithoutTraceFlagWritesNothing) {
    DeviceKey key("OpenNoTraceFlag");
    key.WriteSerialDrawer();
    key.Remove("TraceFlag");
    TraceLines::Clear();
    CSerialDraw service(testsupport::RecordingSeams());
    FakeControlObject controlObject(kBothEvents);
    const OpenOutcome outcome = Open(service, key.Name(), &controlObject);
    EXPECT_EQ(outcome.rc, 0);
    EXPECT_TRUE(outcome.lines.empty()) << outcome.lines.front();
}

// Levels 2 and 11 write no trace lines, yet the open still reads TraceFile and TraceFileSize from
// the key.
TEST(OpenServiceTrace, LevelsThatWriteNoTraceStillReadTheFileSettings) {
    for (DWORD level : {2u, 11u}) {
        DeviceKey key("OpenTraceLevel");
        key.WriteSerialDrawer();
        key.SetDword("TraceFlag", level);
        key.SetText("TraceFile", "drawer.log");
        key.SetDword("TraceFileSize", 7);
        TraceLines::Clear();
        CSerialDraw service(testsupport::RecordingSeams());
        FakeControlObject controlObject(kBothEvents);
        EXPECT_EQ(Open(service, key.Name(), &controlObject).rc, 0);
        EXPECT_TRUE(TraceLines::Take().empty()) << "level " << level;
        EXPECT_EQ(service.Trace().TraceFile(), "drawer.log");
        EXPECT_EQ(service.Trace().FileSize(), 7);
    }
}

// The first open has no TraceFileSize to read. After SetFileSize(5), the second open sets the size
// back to 128, so a missing size is reset at each open rather than kept.
TEST(OpenServiceTrace, MissingFileSizeTakesTheDefault) {
    DeviceKey key("OpenTraceSize");
    key.WriteSerialDrawer();
    key.SetDword("TraceFlag", 2);  // read the file settings, write no trace file
    key.SetText("TraceFile", "x.log");
    CSerialDraw service(testsupport::RecordingSeams());
    FakeControlObject controlObject(kBothEvents);
    EXPECT_EQ(Open(service, key.Name(), &controlObject).rc, 0);
    service.Trace().SetFileSize(5);
    EXPECT_EQ(Open(service, key.Name(), &controlObject).rc, 0);
    EXPECT_EQ(service.Trace().FileSize(), 128);
}

// The serial object is opened first and the USB object last. Enabling the serial object then makes
// USB calls, because the latest open sets the port family for every object.
TEST(PortFlagOfTheModule, TheLatestOpenChoosesTheFamilyOfEveryObject) {
    fake::Ports::Get().Reset();
    DeviceKey serialKey("FamilySerial"), usbKey("FamilyUsb");
    serialKey.WriteSerialDrawer();
    usbKey.SetDword("PortFlag", 2);
    usbKey.SetDword("OpenStatusPhase", 0);
    CSerialDraw serial(testsupport::RecordingSeams()), usb(testsupport::RecordingSeams());
    FakeControlObject controlObject(kBothEvents);
    ASSERT_EQ(Open(serial, serialKey.Name(), &controlObject).rc, 0);
    ASSERT_EQ(Open(usb, usbKey.Name(), &controlObject).rc, 0);

    EXPECT_EQ(serial.SetDeviceEnabled(1), S_OK);
    EXPECT_EQ(fake::Ports::Get().Functions(),
              (std::vector<std::string>{"Usb_OpenPort", "Usb_SetDeviceOption"}));
    (void)serial.EnableDevice(0);
}

}  // namespace
