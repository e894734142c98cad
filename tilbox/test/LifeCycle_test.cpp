// Claim, release, close and enable on an opened service, with the port libraries faked.
#include <gtest/gtest.h>

#include "FakePorts.h"
#include "OposCodes.h"
#include "SerialDraw.h"
#include "TestSupport.h"
#include "unique_resource.h"

using namespace tilbox;
using testsupport::Contains;
using testsupport::DeviceKey;
using testsupport::FakeControlObject;
using testsupport::TraceLines;
using Functions = std::vector<std::string>;

namespace {

// Every test starts with a fully written serial drawer key and a service already opened against
// it. The trace lines and the fake port log are then emptied, so each test sees only its own
// calls.
class LifeCycleTest : public ::testing::Test {
protected:
    // Resetting the fake ports before the open makes the open run against the default script.
    void SetUp() override {
        fake::Ports::Get().Reset();
        key.WriteSerialDrawer();
        Reopen();
    }
    // Opens again, so a changed key counts, and forgets the lines and port calls of the open.
    void Reopen() {
        // On failure, ASSERT_EQ inside this void helper returns only from Reopen. The calling test
        // goes on against a service that did not open.
        ASSERT_EQ(testsupport::OpenCashDrawer(service, key.Name(), &controlObject), 0);
        TraceLines::Clear();
        // This reset also puts the fake port script back to its defaults. Any script field a test
        // sets, such as openResult or optionResult, must therefore be set after Reopen.
        fake::Ports::Get().Reset();
    }
    // Closes whatever state the test left, claimed or enabled. The result code is not checked.
    void TearDown() override {
        long rc = 0;
        service.CloseService(&rc);
    }

    DeviceKey key = DeviceKey::ForThisTest("LifeCycle");
    // Answers for both event names. The OpenService tests show that a control object missing
    // either one fails the open.
    FakeControlObject controlObject{{L"SODirectIO", L"SOStatusUpdate"}};
    CSerialDraw service{testsupport::RecordingSeams()};
};

// A service that was never opened reports these starting values. GetOpenResult still returns S_OK
// and gives -1 before any open.
TEST(LifeCycleConstruction, StartsIdleClosedAndWithoutOpenResult) {
    CSerialDraw service;
    EXPECT_EQ(service.State(), 2);
    EXPECT_EQ(service.ResultCode(), 101);
    EXPECT_EQ(service.ResultCodeExtended(), -1);
    long openResult = 0;
    EXPECT_EQ(service.GetOpenResult(&openResult), S_OK);
    EXPECT_EQ(openResult, -1);
    EXPECT_EQ(service.Claimed(), 0);
    EXPECT_EQ(service.DeviceEnabled(), 0);
    EXPECT_EQ(service.Device().PortIndex(), 1);
}

// Timeouts of -1, 0 and 5000 claim the device. Timeouts of -2 and LONG_MIN are refused with 106
// and extended 300001 and leave Claimed at 0. The release at the top of each round undoes the
// previous claim. Because releasing an unclaimed device succeeds, the first round starts the same
// way as the others.
TEST_F(LifeCycleTest, ClaimTimeouts) {
    struct Case { long timeout, rc, extended; };
    for (const Case& c : {Case{-1, 0, 0}, Case{0, 0, 0}, Case{5000, 0, 0}, Case{-2, 106, 300001},
                          Case{LONG_MIN, 106, 300001}}) {
        ASSERT_EQ(service.ReleaseDevice(nullptr), S_OK);
        // Starts at -7 so that a method which never writes the result would show.
        long rc = -7;
        EXPECT_EQ(service.ClaimDevice(c.timeout, &rc), S_OK);
        EXPECT_EQ(rc, c.rc) << "timeout " << c.timeout;
        EXPECT_EQ(service.ResultCode(), c.rc);
        EXPECT_EQ(service.ResultCodeExtended(), c.extended) << "timeout " << c.timeout;
        EXPECT_EQ(service.Claimed(), c.rc == 0 ? 1 : 0);
    }
    // Only the -2 refusal has its trace text checked.
    EXPECT_TRUE(Contains(TraceLines::Take(), "- Failed: Timeout= -2 is invalid"));
}

// Claiming an already claimed device still gives rc 0. The trace shows both the first claim's ok
// line and the second claim's failure line.
TEST_F(LifeCycleTest, SecondClaimSucceedsAndSaysSo) {
    long rc = -1;
    service.ClaimDevice(0, &rc);
    service.ClaimDevice(0, &rc);
    EXPECT_EQ(rc, 0);
    const auto lines = TraceLines::Take();
    EXPECT_TRUE(Contains(lines, "- ClaimDevice: ok"));
    EXPECT_TRUE(Contains(lines, "- Failed: device have claimed"));
}

TEST_F(LifeCycleTest, ReleaseOfAnUnclaimedDisabledDeviceSucceedsWithoutPortCalls) {
    long rc = -1;
    EXPECT_EQ(service.ReleaseDevice(&rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(fake::Ports::Get().Calls(true).empty());
}

// The reset after the enable leaves only the close's own port calls in the log. The index 3 is the
// one the enable's Com_GetIndex lookup gave for COM3.
TEST_F(LifeCycleTest, CloseDisablesReleasesAndClosesThePort) {
    long rc = -1;
    service.ClaimDevice(0, &rc);
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    fake::Ports::Get().Reset();
    EXPECT_EQ(service.CloseService(&rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(service.DeviceEnabled(), 0);
    EXPECT_EQ(service.Claimed(), 0);
    EXPECT_FALSE(service.EventsOpen());
    // By the disable; the close's own close finds no open of this object left to close.
    EXPECT_EQ(fake::Ports::Get().Functions(), (Functions{"Com_ClosePort"}));
    EXPECT_EQ(fake::Ports::Get().Calls()[0].index, 3);
    const auto lines = TraceLines::Take();
    EXPECT_TRUE(Contains(lines, "*EventPreCloseRelease"));
    EXPECT_EQ(lines.back(), "- CloseService:ok");
}

// Release on an enabled, claimed device also leaves it disabled, as the DeviceEnabled check after
// it shows.
TEST_F(LifeCycleTest, OldNamesBehaveAsTheFullNames) {
    long rc = -1;
    EXPECT_EQ(service.Claim(-2, &rc), S_OK);
    EXPECT_EQ(rc, 106);
    EXPECT_EQ(service.ResultCodeExtended(), 300001);
    EXPECT_EQ(service.Claim(0, &rc), S_OK);
    EXPECT_EQ(service.Claimed(), 1);
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    EXPECT_EQ(service.Release(&rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(service.Claimed(), 0);
    EXPECT_EQ(service.DeviceEnabled(), 0);
    EXPECT_EQ(service.Close(&rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(service.EventsOpen());
}

// The enable makes three calls in order: a lookup by the port name, an open of the returned index,
// and an option set. The option set's first value is the BaudRate, and its last two values are the
// Config's OutputTime and InputTime.
TEST_F(LifeCycleTest, EnableOpensAndSetsUpTheSerialPort) {
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    EXPECT_EQ(service.ResultCode(), 0);
    const auto calls = fake::Ports::Get().Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].function, "Com_GetIndex");
    EXPECT_EQ(calls[0].name, "COM3");
    EXPECT_EQ(calls[1].function, "Com_OpenPort");
    EXPECT_EQ(calls[1].index, 3);
    EXPECT_EQ(calls[2].function, "Com_SetDeviceOption");
    EXPECT_EQ(calls[2].args, (std::vector<int>{9600, 8, 0, 1, 0, 512, 512, 6000, 1500}));
    EXPECT_EQ(service.Config().OutputTime, 6000);
    EXPECT_EQ(service.Config().InputTime, 1500);
    EXPECT_TRUE(Contains(TraceLines::Take(), "- Open port _nPortIdex=3"));

    // A second enable sets the port up again, without a second open, and stays enabled.
    fake::Ports::Get().Reset();
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    EXPECT_EQ(fake::Ports::Get().Functions(), (Functions{"Com_GetIndex", "Com_SetDeviceOption"}));
    EXPECT_EQ(service.DeviceEnabled(), 1);
}

TEST_F(LifeCycleTest, DisablingADisabledDeviceCallsNoPort) {
    EXPECT_EQ(service.SetDeviceEnabled(0), S_OK);
    EXPECT_EQ(service.ResultCode(), 0);
    EXPECT_TRUE(fake::Ports::Get().Calls(true).empty());
}

// With the script's openResult at 0, the fake open fails. The enable returns S_FALSE rather than a
// failing HRESULT, and the error sits in the result codes.
TEST_F(LifeCycleTest, PortThatWillNotOpenLeavesTheDeviceDisabled) {
    fake::Ports::Get().script.openResult = 0;
    EXPECT_EQ(service.SetDeviceEnabled(1), S_FALSE);
    EXPECT_EQ(service.ResultCode(), 106);
    EXPECT_EQ(service.ResultCodeExtended(), 10009);
    EXPECT_EQ(service.DeviceEnabled(), 0);
    EXPECT_TRUE(Contains(TraceLines::Take(), "- Open port failure"));
}

// Each port family is tried in turn, and a refused option set gives extended 10010 in every
// family. The last port call must be that family's own close. Only the USB trace line differs.
TEST_F(LifeCycleTest, RefusedOptionsCloseThePortAgain) {
    struct Case { DWORD portFlag; const char* closeCall; const char* line; };
    for (const Case& c : {Case{0, "Com_ClosePort", "- Set port option failure"},
                          Case{1, "Lpt_ClosePort", "- Set port option failure"},
                          Case{2, "Usb_ClosePort", "- Usb_SetDeviceOption failure"}}) {
        // Set before Reopen, because the configuration is read at open time.
        key.SetDword("PortFlag", c.portFlag);
        Reopen();
        fake::Ports::Get().script.optionResult = 0;
        EXPECT_EQ(service.SetDeviceEnabled(1), S_FALSE) << c.portFlag;
        EXPECT_EQ(service.ResultCodeExtended(), 10010);
        EXPECT_EQ(service.DeviceEnabled(), 0);
        EXPECT_EQ(fake::Ports::Get().Functions().back(), c.closeCall);
        EXPECT_TRUE(Contains(TraceLines::Take(), c.line)) << c.portFlag;
    }
}

// The parallel option set takes the two values 3000 and 1500. The USB one takes 3000 and 1000.
// Neither uses the nine serial values.
TEST_F(LifeCycleTest, ParallelAndUsbUseTheirFixedTimeouts) {
    key.SetDword("PortFlag", 1);
    Reopen();
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    auto calls = fake::Ports::Get().Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].function, "Lpt_SetDeviceOption");
    EXPECT_EQ(calls[2].args, (std::vector<int>{3000, 1500}));
    (void)service.EnableDevice(0);

    key.SetDword("PortFlag", 2);
    Reopen();
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    calls = fake::Ports::Get().Calls();
    // USB has no lookup: the index the object holds (3 from the parallel lookup) stays.
    ASSERT_EQ(fake::Ports::Get().Functions(), (Functions{"Usb_OpenPort", "Usb_SetDeviceOption"}));
    EXPECT_EQ(calls[0].index, 3);
    EXPECT_EQ(calls[1].args, (std::vector<int>{3000, 1000}));
}

}  // namespace
