// Drawer kick and status query over the faked port libraries.
#include <gtest/gtest.h>

#include <future>

#include "DrawerProtocol.h"
#include "FakePorts.h"
#include "PortFlag.h"
#include "PortLock.h"
#include "SerialDraw.h"
#include "TestSupport.h"
#include "unique_resource.h"

using namespace tilbox;
using testsupport::Contains;
using testsupport::Sleeps;
using testsupport::TraceLines;
using Bytes = std::vector<BYTE>;

namespace {

struct KickCase {
    int onTime, offTime, pin;
    // The configured pulse times and connector pin fed to MakeKickCommand, and the exact bytes the
    // command must hold afterwards.
    Bytes expected;
};

// Only three configurations are used as given: on 50 with off 100 and on 255 with off 1 become the
// fourth and fifth bytes, and pin 2 gives a third byte of 0x00 while pin 5 gives 0x01. An on time
// of 0, 256 or -1, an off time of 0, pin 3 or pin 0 each yields the fixed command instead. The
// fixed command's last two bytes equal the 224/240 of the first case, so a default configuration
// and the fallback cannot be told apart.
TEST(KickCommand, FollowsTheConfiguredPulseOrFallsBackToTheFixedOne) {
    const Bytes fixed = {0x1B, 0x70, 0x00, 0xE0, 0xF0};
    const KickCase cases[] = {
        {224, 240, 2, fixed},
        {50, 100, 2, {0x1B, 0x70, 0x00, 50, 100}},
        {255, 1, 5, {0x1B, 0x70, 0x01, 255, 1}},
        {0, 240, 2, fixed},
        {256, 240, 2, fixed},
        {224, 0, 5, fixed},
        {224, 240, 3, fixed},
        {-1, 240, 2, fixed},
        {0, 0, 0, fixed},  // a configuration never read
    };
    for (const KickCase& c : cases) {
        DeviceConfig config;
        config.PulseOnTime = c.onTime;
        config.PulseOffTime = c.offTime;
        config.ConnectorPinNo = c.pin;
        const KickCommand command = MakeKickCommand(config);
        EXPECT_EQ(Bytes(command.begin(), command.end()), c.expected)
            << c.onTime << "/" << c.offTime << " pin " << c.pin;
    }
}

// Under phase 0, a clear bit 2 means open: 0x12 gives 1, 0x16 gives 0, and 0xFB (every other bit
// set) still gives 1. Phase 1 inverts this. Phase 7 with 0x04 and phase -1 with 0xFF both give 1,
// as phase 1 would.
TEST(StatusPolarity, OnlyBitTwoCountsUnderEitherPhase) {
    struct Case { BYTE status; int phase; int open; };
    for (const Case& c : {Case{0x12, 0, 1}, Case{0x12, 1, 0}, Case{0x16, 0, 0}, Case{0x16, 1, 1},
                          Case{0x00, 0, 1}, Case{0xFB, 0, 1}, Case{0x04, 7, 1}, Case{0xFF, -1, 1}})
        EXPECT_EQ(DrawerOpenFromStatus(c.status, c.phase), c.open)
            << std::hex << int(c.status) << " phase " << c.phase;
}

// OpenDrawer through the service; the running status monitor's traffic is filtered out.
class OpenDrawerTest : public ::testing::Test {
protected:
    // The port family flag is module-wide, so it is set here and put back in TearDown. Trace level
    // 1 makes the entry and result lines reach TraceLines, and taking the sleeps empties what an
    // earlier test left.
    void SetUp() override {
        fake::Ports::Get().Reset();
        SetModulePortFlag(kSerialPort);
        service.Trace().SetLevel(1);
        TraceLines::Clear();
        Sleeps::Take();
    }
    // Disabling stops the service's status monitor before the next test resets the shared fake
    // ports.
    void TearDown() override {
        (void)service.EnableDevice(0);
        SetModulePortFlag(kSerialPort);
    }
    // The fake and the trace are reset after enabling, so the port opening and option calls made
    // while enabling are not counted as drawer traffic.
    void Enable() {
        ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
        fake::Ports::Get().Reset();
        TraceLines::Clear();
    }
    // Every 200 ms pause is dropped, since the monitor's status queries pause 200 ms at their own
    // pace; any other value belongs to the kick.
    static std::vector<DWORD> KickWaits() {
        std::vector<DWORD> waits;
        for (DWORD ms : Sleeps::Take())
            if (ms != 200) waits.push_back(ms);  // 200 ms belong to status queries
        return waits;
    }
    // rfind with position 0 is a starts-with test; the monitor's CheckStatus lines are dropped and
    // OpenDrawer's lines are kept.
    static std::vector<std::string> DrawerLines() {
        std::vector<std::string> lines;
        for (const std::string& line : TraceLines::Take())
            if (line.rfind("- CheckStatus", 0) != 0) lines.push_back(line);
        return lines;
    }

    CSerialDraw service{testsupport::RecordingSeams()};
};

// A disabled device returns 105 in rc while the HRESULT stays S_OK, and no port call at all is
// recorded, status traffic included.
TEST_F(OpenDrawerTest, WhileDisabledWritesNothing) {
    long rc = -1;
    EXPECT_EQ(service.OpenDrawer(&rc), S_OK);
    EXPECT_EQ(rc, 105);
    EXPECT_EQ(service.ResultCodeExtended(), 0);
    EXPECT_EQ(service.State(), 2);
    EXPECT_TRUE(fake::Ports::Get().Calls(true).empty());
    EXPECT_TRUE(Contains(TraceLines::Take(), "- Failed:Device is disabled"));
}

// Calls() leaves out status traffic, so the single remaining call is the kick. Without a
// configuration it is the fixed five-byte command, followed by one 250 ms wait.
TEST_F(OpenDrawerTest, KicksAndWaitsThePulseOut) {
    Enable();
    long rc = -1;
    EXPECT_EQ(service.OpenDrawer(&rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(service.State(), 2);
    const auto calls = fake::Ports::Get().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "Com_WritePort");
    EXPECT_EQ(calls[0].bytes, (Bytes{0x1B, 0x70, 0x00, 0xE0, 0xF0}));
    EXPECT_EQ(KickWaits(), std::vector<DWORD>{250});
    EXPECT_EQ(DrawerLines(), (std::vector<std::string>{"+ OpenDrawer() ", "- OpenDrawer:ok"}));
}

// With writeShortBy 1 the five-byte kick reports 4 bytes written, which gives 106 with extended
// code 10008.
TEST_F(OpenDrawerTest, ShortKickWriteFailsAndFreesThePort) {
    Enable();
    fake::Ports::Get().script.writeShortBy = 1;
    long rc = -1;
    EXPECT_EQ(service.OpenDrawer(&rc), S_OK);
    EXPECT_EQ(rc, 106);
    EXPECT_EQ(service.ResultCodeExtended(), 10008);
    EXPECT_EQ(service.State(), 2);
    EXPECT_TRUE(Contains(TraceLines::Take(), "- Failed:Open drawer timeout"));
    // PortLock was released: another thread can take it.
    auto other = std::async(std::launch::async, [] { PortLock::Hold hold; return true; });
    // If OpenDrawer had kept the lock, the other thread would block in Hold and wait_for would
    // report a timeout after 10 s instead of ready.
    EXPECT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

// With flag 7 nothing reaches the fake ports, yet the kick still reports 0.
TEST_F(OpenDrawerTest, NoPortFamilyKicksWithoutAPortCall) {
    SetModulePortFlag(7);
    Enable();
    long rc = -1;
    EXPECT_EQ(service.OpenDrawer(&rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(fake::Ports::Get().Calls(true).empty());
}

// CheckStatus on its own, with no monitor thread, so the port traffic is exactly its own.
class CheckStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Ports::Get().Reset();
        SetModulePortFlag(kSerialPort);
        log.SetLevel(1);
        TraceLines::Clear();
        Sleeps::Take();
    }
    void TearDown() override { SetModulePortFlag(kSerialPort); }
    // The port lock is held around CheckStatus here, since no monitor thread runs in this fixture.
    // The result is read back through DrawerOpened.
    int Check(int phase) {
        PortLock::Hold hold;
        device.CheckStatus(phase);
        return device.DrawerOpened();
    }

    CSerialDraw lockOwner;  // PortLock lives while a service object does
    TraceLog log{&TraceLines::Sink};
    // Passing Sleeps::Sleep records the pauses instead of sleeping, so a test can check them
    // without waiting.
    DrawerDevice device{log, &Sleeps::Sleep};
};

// 0x16 has bit 2 set, so phase 0 reads it as closed. The request is three bytes and the read asks
// for exactly 1 byte, with one 200 ms pause.
TEST_F(CheckStatusTest, ReadsOneByteAfterTheRequest) {
    fake::Ports::Get().script.replies = {{0x16}};
    EXPECT_EQ(Check(0), 0);
    const auto calls = fake::Ports::Get().Calls(true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].bytes, (Bytes{0x10, 0x04, 0x01}));
    EXPECT_EQ(calls[1].function, "Com_ReadPort");
    EXPECT_EQ(calls[1].args, std::vector<int>{1});
    EXPECT_EQ(Sleeps::Take(), std::vector<DWORD>{200});
    EXPECT_EQ(TraceLines::Take(), (std::vector<std::string>{"- CheckStatus:Enter", "- CheckStatus(0) "}));
}

// With no scripted reply, the empty default answers both reads. The request is sent a second time,
// each attempt pauses 200 ms, and the missing answer is then handled as status 0: open under phase
// 0 and closed under phase 1.
TEST_F(CheckStatusTest, SilentPrinterIsAskedTwiceAndReadsAsZero) {
    EXPECT_EQ(Check(0), 1);
    EXPECT_EQ(fake::Ports::Get().Count("Com_WritePort"), 2);
    EXPECT_EQ(fake::Ports::Get().Count("Com_ReadPort"), 2);
    EXPECT_EQ(Sleeps::Take(), (std::vector<DWORD>{200, 200}));
    EXPECT_EQ(Check(1), 0);
}

// The first query gets nothing on its first read and 0x12 on its repeat, which is closed under
// phase 1. The next query's 0x16 is open. PrevDrawerOpened still reads 0 after both. The total of
// three writes is two for the first query and one for the second.
TEST_F(CheckStatusTest, RepeatedRequestTakesTheSecondAnswer) {
    fake::Ports::Get().script.replies = {{}, {0x12}};
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(device.PrevDrawerOpened(), 0);
    fake::Ports::Get().script.replies = {{0x16}};
    EXPECT_EQ(Check(1), 1);
    EXPECT_EQ(device.PrevDrawerOpened(), 0);
    EXPECT_EQ(fake::Ports::Get().Count("Com_WritePort"), 3);
}

// USB follows the same request-read-repeat pattern as serial but records no pauses.
TEST_F(CheckStatusTest, UsbQueriesWithoutPauses) {
    SetModulePortFlag(kUsbPort);
    EXPECT_EQ(Check(0), 1);
    EXPECT_EQ(fake::Ports::Get().Functions(true),
              (std::vector<std::string>{"Usb_WritePort", "Usb_ReadPort", "Usb_WritePort", "Usb_ReadPort"}));
    EXPECT_TRUE(Sleeps::Take().empty());
}

// Without port calls the status is taken as 0: open under phase 0, closed under phase 1.
TEST_F(CheckStatusTest, NoPortFamilyReadsZeroWithoutPortCalls) {
    SetModulePortFlag(7);
    EXPECT_EQ(Check(0), 1);
    EXPECT_EQ(Check(1), 0);
    EXPECT_TRUE(fake::Ports::Get().Calls(true).empty());
}

// Both manual-reset events start signalled, so every change seen below comes from CheckStatus.
TEST_F(CheckStatusTest, DrivesTheWaitAndBeepEvents) {
    unique_handle waitForClose(::CreateEventA(nullptr, TRUE, TRUE, nullptr));
    unique_handle beep(::CreateEventA(nullptr, TRUE, TRUE, nullptr));
    device.SetDrawerEvents(waitForClose.get(), beep.get());
    // 0x00 reads as open under phase 0 and 0x04 as closed. An open drawer resets waitForClose and
    // leaves beep set; a closed drawer sets waitForClose and resets beep.
    fake::Ports::Get().script.replies = {{0x00}, {0x04}};
    EXPECT_EQ(Check(0), 1);
    EXPECT_EQ(::WaitForSingleObject(waitForClose.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(::WaitForSingleObject(beep.get(), 0), WAIT_OBJECT_0) << "an open drawer leaves the beeper alone";
    EXPECT_EQ(Check(0), 0);
    EXPECT_EQ(::WaitForSingleObject(waitForClose.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(::WaitForSingleObject(beep.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // The events are detached before the local handles close, because the device member outlives
    // them.
    device.SetDrawerEvents(nullptr, nullptr);
}

}  // namespace
