// The printer model: drawers and their shared sense line, wiring, pulses, the receipt
// journal and the faults a test can switch on.
#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "PrinterModel.h"

namespace printersim {
namespace {

const Bytes kStatus1 = {0x10, 0x04, 0x01};
const Bytes kKick = {0x1B, 0x70, 0x00, 0xE0, 0xF0};  // pin 2, 448 ms

Effects Send(PrinterModel& model, const Bytes& bytes) { return model.Receive(bytes.data(), bytes.size()); }

// The bytes the model answered, all replies together.
Bytes Answered(const Effects& effects) {
    Bytes bytes;
    for (const Reply& reply : effects.replies) bytes = bytes + reply.bytes;
    return bytes;
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    char part[8];
    for (uint8_t byte : bytes) {
        std::snprintf(part, sizeof part, "%02X ", byte);
        text += part;
    }
    return text;
}

// Bit 2 of DLE EOT 1 for each wiring and drawer state; the sense line is shared.
struct SenseCase {
    Wiring wiring;
    bool drawer1, drawer2;
    uint8_t status;
};

std::ostream& operator<<(std::ostream& out, const SenseCase& c) {
    return out << WiringName(c.wiring) << " drawers " << c.drawer1 << c.drawer2;
}

class SenseLine : public ::testing::TestWithParam<SenseCase> {};

TEST_P(SenseLine, ShowsInStatusBit2) {
    const SenseCase& c = GetParam();
    PrinterModel model;
    model.SetWiring(c.wiring);
    ASSERT_TRUE(model.SetDrawer(1, c.drawer1));
    ASSERT_TRUE(model.SetDrawer(2, c.drawer2));
    EXPECT_EQ(Hex(Answered(Send(model, kStatus1))), Hex({c.status}));
    EXPECT_EQ(Hex(Answered(Send(model, {0x1D, 'r', 2}))), Hex({uint8_t((c.status >> 2) & 1)}))
        << "GS r 2 gives pin 3 in bit 0";

    (void)model.SetOffline(true);
    EXPECT_EQ(Hex(Answered(Send(model, kStatus1))), Hex({uint8_t(c.status | 0x08)}))
        << "offline sets bit 3 and still answers at once";
}

INSTANTIATE_TEST_SUITE_P(
    Wirings, SenseLine,
    ::testing::Values(SenseCase{Wiring::OpenReads1, false, false, 0x12},
                      SenseCase{Wiring::OpenReads1, true, false, 0x16},
                      SenseCase{Wiring::OpenReads1, false, true, 0x16},
                      SenseCase{Wiring::OpenReads1, true, true, 0x16},
                      SenseCase{Wiring::OpenReads0, false, false, 0x16},
                      SenseCase{Wiring::OpenReads0, true, false, 0x12},
                      SenseCase{Wiring::OpenReads0, false, true, 0x12}));

TEST(StatusKinds, AreFixedWithTheOfflineCause) {
    PrinterModel model;
    EXPECT_EQ(Hex(Answered(Send(model, {0x10, 4, 2, 0x10, 4, 3, 0x10, 4, 4}))), "12 12 12 ");
    (void)model.SetOffline(true);
    EXPECT_EQ(Hex(Answered(Send(model, {0x10, 4, 2, 0x10, 4, 3, 0x10, 4, 4}))), "16 12 12 ")
        << "offline reads as cover open";
}

// A pulse opens the drawer on its pin once it lasts the drawer's minimum.
struct PulseCase {
    const char* name;
    Bytes bytes;
    int minPulseMs;
    bool drawer1, drawer2;
    std::string event;
};

std::ostream& operator<<(std::ostream& out, const PulseCase& c) { return out << c.name; }

class Pulses : public ::testing::TestWithParam<PulseCase> {};

TEST_P(Pulses, OpenTheDrawerOnTheirPin) {
    const PulseCase& c = GetParam();
    PrinterModel model;
    ASSERT_TRUE(model.SetMinPulse(0, c.minPulseMs));
    const Effects effects = Send(model, c.bytes);
    EXPECT_EQ(model.DrawerOpen(1), c.drawer1);
    EXPECT_EQ(model.DrawerOpen(2), c.drawer2);
    ASSERT_EQ(effects.events.size(), 1u);
    EXPECT_EQ(effects.events[0], c.event);
}

INSTANTIATE_TEST_SUITE_P(
    Kicks, Pulses,
    ::testing::Values(
        PulseCase{"ServiceKick", kKick, 100, true, false, "pulse pin=2 ms=448 drawer=1 open"},
        PulseCase{"Pin5", {0x1B, 'p', 1, 50, 50}, 100, false, true, "pulse pin=5 ms=100 drawer=2 open"},
        PulseCase{"JustTooShort", {0x1B, 'p', 0, 49, 50}, 100, false, false,
                  "pulse pin=2 ms=98 drawer=1 stays-closed min=100"},
        PulseCase{"LowerMinimum", {0x1B, 'p', 0, 20, 50}, 40, true, false, "pulse pin=2 ms=40 drawer=1 open"},
        PulseCase{"RealtimeKick", {0x10, 0x14, 1, 1, 3}, 300, false, true, "pulse pin=5 ms=300 drawer=2 open"},
        PulseCase{"RealtimeTooShort", {0x10, 0x14, 1, 0, 1}, 150, false, false,
                  "pulse pin=2 ms=100 drawer=1 stays-closed min=150"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Drawers, MinimumIsPerDrawer) {
    PrinterModel model;
    ASSERT_TRUE(model.SetMinPulse(2, 500));
    (void)Send(model, {0x1B, 'p', 0, 100, 100, 0x1B, 'p', 1, 100, 100});
    EXPECT_TRUE(model.DrawerOpen(1));
    EXPECT_FALSE(model.DrawerOpen(2)) << "200 ms is below drawer 2's 500 ms";
    EXPECT_FALSE(model.SetMinPulse(3, 10));
    EXPECT_FALSE(model.SetMinPulse(1, -1));
    EXPECT_EQ(model.MinPulse(1), 100);
}

TEST(Drawers, AnOpenDrawerStaysOpenAndOnlyAHandClosesIt) {
    PrinterModel model;
    (void)Send(model, kKick);
    const Effects again = Send(model, kKick);
    ASSERT_EQ(again.events.size(), 1u);
    EXPECT_EQ(again.events[0], "pulse pin=2 ms=448 drawer=1 still-open");
    ASSERT_TRUE(model.SetDrawer(1, false));
    EXPECT_EQ(Hex(Answered(Send(model, kStatus1))), "12 ");
    EXPECT_FALSE(model.SetDrawer(0, true));
    EXPECT_FALSE(model.SetDrawer(3, true));
}

TEST(Drawers, PulseLogKeepsEveryPulseUntilTaken) {
    PrinterModel model;
    (void)Send(model, kKick + Bytes{0x1B, 'p', 1, 10, 10} + Bytes{0x10, 0x14, 1, 0, 2});
    const std::vector<Pulse> pulses = model.TakePulses();
    EXPECT_EQ(pulses, (std::vector<Pulse>{{2, 448}, {5, 20}, {2, 200}}));
    EXPECT_TRUE(model.TakePulses().empty());
}

TEST(Offline, HoldsPrintingAndKicksButAnswersRealtimeAtOnce) {
    PrinterModel model;
    (void)model.SetOffline(true);
    const Effects held = Send(model, Text("Paid\n") + kKick + kStatus1);
    EXPECT_FALSE(model.DrawerOpen(1)) << "ESC p waits for the printer to come back";
    EXPECT_TRUE(held.journal.empty());
    EXPECT_EQ(Hex(Answered(held)), "1A ");
    EXPECT_EQ(held.events, std::vector<std::string>{"pulse pin=2 ms=448 held offline"});

    const Effects realtime = Send(model, {0x10, 0x14, 1, 1, 2});
    EXPECT_TRUE(model.DrawerOpen(2)) << "DLE DC4 acts also offline";

    const Effects online = model.SetOffline(false);
    EXPECT_TRUE(model.DrawerOpen(1));
    EXPECT_EQ(online.journal, std::vector<std::string>{"Paid"});
    EXPECT_EQ(online.events, (std::vector<std::string>{"online: 3 held commands carried out",
                                                       "pulse pin=2 ms=448 drawer=1 open"}));
    EXPECT_EQ(model.HeldEvents(), 0u);
}

TEST(Offline, HoldsABoundedAmountAndSaysWhatItDropped) {
    PrinterModel model;
    (void)model.SetOffline(true);
    Bytes lines;
    for (int i = 0; i < 40000; ++i) lines.insert(lines.end(), {'A', '\n'});
    const Effects held = Send(model, lines);
    EXPECT_EQ(held.events, std::vector<std::string>{"offline buffer full: input dropped"});
    EXPECT_EQ(model.HeldEvents(), PrinterModel::kMaxHeldEvents);
    const Effects online = model.SetOffline(false);
    ASSERT_FALSE(online.events.empty());
    EXPECT_EQ(online.events[0], "online: 65536 held commands carried out, 14464 dropped");
    EXPECT_EQ(online.journal.size(), 32768u);
}

TEST(Faults, UnpluggedAnswersNothingAndSwallowsEverything) {
    PrinterModel model;
    model.SetPlugged(false);
    const Effects effects = Send(model, Text("lost\n") + kKick + kStatus1 + kStatus1);
    EXPECT_TRUE(effects.replies.empty());
    EXPECT_TRUE(effects.journal.empty());
    EXPECT_FALSE(model.DrawerOpen(1));
    EXPECT_TRUE(model.TakePulses().empty());
    EXPECT_EQ(model.TakeStatusRequests(), 2u) << "the requests on the line are still counted";
    model.SetPlugged(true);
    EXPECT_EQ(Hex(Answered(Send(model, kStatus1))), "12 ");
    EXPECT_EQ(model.TakeStatusRequests(), 1u);
}

TEST(Faults, DelayAndGarbageShapeEveryAnswer) {
    PrinterModel model;
    model.SetReplyDelay(250);
    model.SetGarbage(true);
    ASSERT_TRUE(model.SetDrawer(1, true));
    const Effects effects = Send(model, kStatus1 + Bytes{0x1D, 'r', 2});
    ASSERT_EQ(effects.replies.size(), 2u);
    EXPECT_EQ(effects.replies[0].delayMs, 250u);
    EXPECT_EQ(Hex(effects.replies[0].bytes), "E9 16 ") << "a wrong byte, then the right one";
    EXPECT_EQ(Hex(effects.replies[1].bytes), "FE 01 ");
}

TEST(Answers, PaperAndPrinterIds) {
    PrinterModel model;
    EXPECT_EQ(Hex(Answered(Send(model, {0x1B, 'v', 0x1D, 'r', 1, 0x1D, 'I', 1, 0x1D, 'I', 2, 0x1D, 'I', 3}))),
              "00 00 20 02 64 ");
}

// Receipt lines as the journal gets them.
struct JournalCase {
    const char* name;
    Bytes bytes;
    std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const JournalCase& c) { return out << c.name; }

class Journal : public ::testing::TestWithParam<JournalCase> {};

TEST_P(Journal, GetsTheReceiptLines) {
    PrinterModel model;
    EXPECT_EQ(Send(model, GetParam().bytes).journal, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Receipts, Journal,
    ::testing::Values(
        JournalCase{"Lines", Text("Bread  2.10\n\nTotal  2.10\n"), {"Bread  2.10", "", "Total  2.10"}},
        JournalCase{"FeedLines", Text("Thanks") + Bytes{0x1B, 'd', 3}, {"Thanks", "", ""}},
        JournalCase{"PrintWithoutFeed", Text("A") + Bytes{0x1B, 'J', 9, 0x1B, 'J', 9}, {"A"}},
        JournalCase{"InitializeClearsTheBuffer", Text("junk") + Bytes{0x1B, '@'} + Text("Shop\n"), {"Shop"}},
        JournalCase{"CutEndsTheLine", Text("Bye") + Bytes{0x1D, 'V', 0},
                    {"Bye", "-------------------------- cut --"}},
        JournalCase{"StylesDoNotShow", Bytes{0x1B, '!', 0x30, 0x1B, 'a', 1} + Text("BIG\n"), {"BIG"}},
        JournalCase{"UnfinishedLineWaits", Text("half"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Journal, LongLinesAreCutIntoBoundedPieces) {
    PrinterModel model;
    const Effects effects = Send(model, Bytes(PrinterModel::kMaxLineLength + 10, 'x'));
    ASSERT_EQ(effects.journal.size(), 1u);
    EXPECT_EQ(effects.journal[0].size(), PrinterModel::kMaxLineLength);
    EXPECT_EQ(model.FlushJournal().journal, std::vector<std::string>{std::string(10, 'x')});
    EXPECT_TRUE(model.FlushJournal().journal.empty());
}

TEST(Journal, IgnoredCommandsAreReported) {
    PrinterModel model;
    EXPECT_EQ(Send(model, {0x1B, 'p', 9, 1, 1, 0x1B, 0x01}).events,
              (std::vector<std::string>{"ignored ESC p m=9", "ignored unknown ESC 0x01"}));
}

}  // namespace
}  // namespace printersim
