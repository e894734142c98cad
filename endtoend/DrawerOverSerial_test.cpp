// Tilbox end to end: our control object drives the registered service object, which talks
// through the real port libraries to PrinterSim at the far end of a serial cable.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "OposNumbers.h"
#include "PrinterFixture.h"

using namespace opos;
using Updates = std::vector<long>;

namespace endtoend {
namespace {

constexpr auto kGuard = std::chrono::seconds(20);  // a bound for a failing run, not a timing

class DrawerOnPort : public DrawerOnPrinter, public ::testing::WithParamInterface<HostPort> {};

TEST_P(DrawerOnPort, KickOpensTheDrawerAndEachChangeIsReported) {
    WriteDevice(GetParam(), 1);
    OpenClaimEnable();
    ASSERT_TRUE(WaitForRequests(2));
    EXPECT_EQ(drawer_.Updates(), Updates{}) << "a closed drawer at enable is no change";
    EXPECT_EQ(drawer_.Number(PIDXCash_DrawerOpened), 0);

    EXPECT_EQ(drawer_.OpenDrawer(), OPOS_SUCCESS);
    EXPECT_EQ(PrinterEvent("pulse"), "EVENT pulse pin=2 ms=448 drawer=1 open");
    EXPECT_EQ(Printer("pulses"), "OK 1 pulses | PULSE pin=2 ms=448");
    ASSERT_TRUE(drawer_.WaitForUpdates(1));
    EXPECT_EQ(drawer_.Number(PIDXCash_DrawerOpened), 1);

    ASSERT_EQ(Printer("close 1"), "OK drawer 1 closed");
    ASSERT_TRUE(drawer_.WaitForUpdates(2));
    EXPECT_EQ(drawer_.Updates(), (Updates{CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED}));
    EXPECT_EQ(drawer_.UpdateThread(), drawer_.ThreadId()) << "events come on the control object's thread";

    EXPECT_EQ(drawer_.SetEnabled(false), OPOS_SUCCESS);
    EXPECT_EQ(drawer_.Release(), OPOS_SUCCESS);
    EXPECT_EQ(drawer_.Close(), OPOS_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Ports, DrawerOnPort, ::testing::Values(kSerial, kParallel),
                         [](const auto& info) { return std::string(info.param.name); });

// OpenStatusPhase against the printer's wiring: when they disagree, the drawer reads the
// other way round, and the first query already reports a closed drawer as open.
struct PhaseCase {
    DWORD openStatusPhase;
    const char* wiring;
    Updates atEnable, afterOpening;
};

class StatusPhase : public DrawerOnPrinter, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(StatusPhase, DecidesWhichLevelIsOpen) {
    const PhaseCase& c = GetParam();
    ASSERT_EQ(Printer(std::string("wiring ") + c.wiring), std::string("OK wiring ") + c.wiring);
    WriteDevice(kSerial, c.openStatusPhase);
    OpenClaimEnable();
    ASSERT_TRUE(WaitForRequests(2));
    EXPECT_EQ(drawer_.Updates(), c.atEnable);

    ASSERT_EQ(Printer("open 1"), "OK drawer 1 open");
    ASSERT_TRUE(drawer_.WaitForUpdates(c.afterOpening.size()));
    EXPECT_EQ(drawer_.Updates(), c.afterOpening);
}

INSTANTIATE_TEST_SUITE_P(
    Wirings, StatusPhase,
    ::testing::Values(PhaseCase{1, "open-reads-1", {}, {CASH_SUE_DRAWEROPEN}},
                      PhaseCase{0, "open-reads-0", {}, {CASH_SUE_DRAWEROPEN}},
                      PhaseCase{0, "open-reads-1", {CASH_SUE_DRAWEROPEN}, {CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED}},
                      PhaseCase{1, "open-reads-0", {CASH_SUE_DRAWEROPEN}, {CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED}}),
    [](const auto& info) {
        return "Phase" + std::to_string(info.param.openStatusPhase) + "_" +
               (info.param.wiring[11] == '1' ? "OpenReads1" : "OpenReads0");
    });

// The configured pin and on-time reach the printer; a pulse below the drawer's minimum
// leaves it shut, and nothing is reported.
struct PulseCase {
    DWORD pin, onTime;
    const char* minPulse;
    const char* event;
    Updates updates;
};

class ConfiguredPulse : public DrawerOnPrinter, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(ConfiguredPulse, ReachesThePrinter) {
    const PulseCase& c = GetParam();
    ASSERT_EQ(Printer(c.minPulse).rfind("OK", 0), 0u);
    WriteDevice(kSerial, 1);
    key_.SetDword("ConnectorPinNo", c.pin);
    key_.SetDword("PulseOnTime", c.onTime);
    OpenClaimEnable();
    ASSERT_TRUE(WaitForRequests(1));

    EXPECT_EQ(drawer_.OpenDrawer(), OPOS_SUCCESS);
    EXPECT_EQ(PrinterEvent("pulse"), c.event);
    (void)TakeRequests();
    ASSERT_TRUE(WaitForRequests(2));  // a query that began after the pulse has been reported
    EXPECT_EQ(drawer_.Updates(), c.updates);
}

INSTANTIATE_TEST_SUITE_P(
    Pulses, ConfiguredPulse,
    ::testing::Values(PulseCase{5, 250, "minpulse 100", "EVENT pulse pin=5 ms=500 drawer=2 open", {CASH_SUE_DRAWEROPEN}},
                      PulseCase{2, 40, "minpulse 1 100", "EVENT pulse pin=2 ms=80 drawer=1 stays-closed min=100", {}}),
    [](const auto& info) { return "Pin" + std::to_string(info.param.pin) + "_" + std::to_string(info.param.onTime); });

TEST_F(DrawerOnPrinter, WaitForDrawerCloseBeepsPastItsTimeOutUntilClosedByHand) {
    ASSERT_EQ(Printer("open 1"), "OK drawer 1 open");
    WriteDevice(kSerial, 1);
    OpenClaimEnable();
    ASSERT_TRUE(drawer_.WaitForUpdates(1));

    std::future<long> waiting = drawer_.StartWaitForDrawerClose(300, 880, 40, 60);
    std::vector<std::pair<DWORD, DWORD>> tones;
    auto collect = [&tones] {
        for (const auto& tone : testsupport::Tones::Take()) tones.push_back(tone);
        return tones.size();
    };
    ASSERT_TRUE(testsupport::Eventually([&] { return collect() >= 2; }, kGuard)) << "no tones after the time-out";
    EXPECT_EQ(waiting.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "returned while open";

    ASSERT_EQ(Printer("close 1"), "OK drawer 1 closed");
    ASSERT_EQ(waiting.wait_for(kGuard), std::future_status::ready) << "still waiting after the close";
    EXPECT_EQ(waiting.get(), OPOS_SUCCESS);
    ASSERT_TRUE(drawer_.WaitForUpdates(2));
    EXPECT_EQ(drawer_.Updates(), (Updates{CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED}));
    EXPECT_EQ(drawer_.Number(PIDX_State), OPOS_S_IDLE);

    // The tone under way may finish; after that the speaker stays silent.
    ASSERT_TRUE(WaitForRequests(1));
    const size_t beforeSilence = collect();
    ASSERT_TRUE(WaitForRequests(2));
    EXPECT_EQ(collect(), beforeSilence) << "beeping after the drawer was closed";
    for (const auto& tone : tones) EXPECT_EQ(tone, std::make_pair(DWORD{880}, DWORD{40}));
}

// A printer that answers nothing: every query asks twice, reads status 0 and so, with
// OpenStatusPhase 0, an open drawer; a disable still returns; plugged in again, it recovers.
TEST_F(DrawerOnPrinter, UnpluggedPrinterFollowsTheNoAnswerRuleAndRecovers) {
    ASSERT_EQ(Printer("wiring open-reads-0"), "OK wiring open-reads-0");
    WriteDevice(kSerial, 0);
    OpenClaimEnable();
    ASSERT_TRUE(WaitForRequests(2));
    ASSERT_EQ(drawer_.Updates(), Updates{});

    ASSERT_EQ(Printer("unplug"), "OK unplugged");
    ASSERT_TRUE(drawer_.WaitForUpdates(1));
    EXPECT_EQ(drawer_.Updates(), Updates{CASH_SUE_DRAWEROPEN}) << "no answer reads as status 0";
    EXPECT_EQ(drawer_.SetEnabled(false), OPOS_SUCCESS);

    // Whole queries only, from enable to disable: each asks exactly twice.
    (void)TakeRequests();
    EXPECT_EQ(drawer_.SetEnabled(true), OPOS_SUCCESS);
    ASSERT_TRUE(WaitForRequests(4));
    const auto disableStart = std::chrono::steady_clock::now();
    EXPECT_EQ(drawer_.SetEnabled(false), OPOS_SUCCESS);
    const auto disableMs = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - disableStart).count();
    std::printf("disable with the printer unplugged took %lld ms\n", static_cast<long long>(disableMs));
    const size_t requests = 4 + TakeRequests();
    EXPECT_EQ(requests % 2, 0u) << requests << " requests: some query did not repeat its request";

    ASSERT_EQ(Printer("plug"), "OK plugged");
    EXPECT_EQ(drawer_.SetEnabled(true), OPOS_SUCCESS);
    ASSERT_TRUE(drawer_.WaitForUpdates(2));
    ASSERT_EQ(Printer("open 1"), "OK drawer 1 open");
    ASSERT_TRUE(drawer_.WaitForUpdates(3));
    EXPECT_EQ(drawer_.Updates(), (Updates{CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED, CASH_SUE_DRAWEROPEN}));
}

// Garbled answers are read as they come; once they stop, no stale byte lingers on the line.
TEST_F(DrawerOnPrinter, GarbledAnswersLeaveNoStaleBytesBehind) {
    WriteDevice(kSerial, 1);
    OpenClaimEnable();
    ASSERT_TRUE(WaitForRequests(2));

    ASSERT_EQ(Printer("garbage on"), "OK garbage on");  // 0xED first: bit 2 set, "open"
    ASSERT_TRUE(drawer_.WaitForUpdates(1));
    (void)TakeRequests();
    ASSERT_TRUE(WaitForRequests(3));
    EXPECT_EQ(drawer_.Updates(), Updates{CASH_SUE_DRAWEROPEN}) << "the state flapped";

    ASSERT_EQ(Printer("garbage off"), "OK garbage off");
    ASSERT_TRUE(drawer_.WaitForUpdates(2));
    (void)TakeRequests();
    ASSERT_TRUE(WaitForRequests(3));
    EXPECT_EQ(drawer_.Updates(), (Updates{CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED})) << "stale answers were read";
}

// Answers that come after the read gave up are taken by the repeat, and the state stays true.
TEST_F(DrawerOnPrinter, LateAnswersStillGiveTheTrueState) {
    WriteDevice(kSerial, 1);
    OpenClaimEnable();
    ASSERT_TRUE(WaitForRequests(2));
    ASSERT_EQ(Printer("delay 2000"), "OK delay 2000");
    ASSERT_EQ(Printer("open 1"), "OK drawer 1 open");
    ASSERT_TRUE(drawer_.WaitForUpdates(1));
    ASSERT_EQ(Printer("close 1"), "OK drawer 1 closed");
    ASSERT_TRUE(drawer_.WaitForUpdates(2));
    ASSERT_EQ(Printer("delay 0"), "OK delay 0");
    (void)TakeRequests();
    ASSERT_TRUE(WaitForRequests(3));
    EXPECT_EQ(drawer_.Updates(), (Updates{CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED}));
}

}  // namespace
}  // namespace endtoend
