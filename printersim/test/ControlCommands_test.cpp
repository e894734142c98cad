// The control line protocol: replies, refusals, and what each command does to the printer.
#include <functional>

#include <gtest/gtest.h>

#include "ControlCommands.h"
#include "EventTestSupport.h"

namespace printersim {
namespace {

// One control line, the reply it must get, and a check on the model afterwards.
struct ControlCase {
    const char* line;
    std::string reply;
    std::function<bool(const PrinterModel&)> holds;  // checked on the model afterwards
};

std::ostream& operator<<(std::ostream& out, const ControlCase& c) { return out << "'" << c.line << "'"; }

// The state of a fresh model: both drawers closed, wiring open-reads-1, minimum pulses of 100 ms,
// online, plugged, no reply delay and no garbage. It checks both commands that must change nothing
// and commands that restore a default, such as "close 1" or "plug".
bool Untouched(const PrinterModel& m) {
    return !m.DrawerOpen(1) && !m.DrawerOpen(2) && m.GetWiring() == Wiring::OpenReads1 &&
           m.MinPulse(1) == 100 && m.MinPulse(2) == 100 && !m.Offline() && m.Plugged() &&
           m.ReplyDelay() == 0 && !m.Garbage();
}

class ControlTable : public ::testing::TestWithParam<ControlCase> {};

// Each case gets a fresh model, so every check is against the defaults, and no line in either
// table may end the run.
TEST_P(ControlTable, RepliesAndActs) {
    PrinterModel model;
    const ControlResult result = RunControlCommand(GetParam().line, model);
    EXPECT_EQ(result.reply, GetParam().reply);
    EXPECT_TRUE(GetParam().holds(model)) << "model after " << GetParam();
    EXPECT_FALSE(result.quit);
}

// These cases show command words taken in any case, spaces around and between words and a trailing
// CR ignored, and blank or # lines answered with an empty reply. "minpulse" with one number sets
// both drawers, with a drawer number only that one. With both drawers closed the first status byte
// reads 0x16 under open-reads-0 and 0x1A offline, against 0x12 by default.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ControlTable,
    ::testing::Values(
        ControlCase{"open 1", "OK drawer 1 open", [](auto& m) { return m.DrawerOpen(1) && !m.DrawerOpen(2); }},
        ControlCase{"OPEN 2\r", "OK drawer 2 open", [](auto& m) { return m.DrawerOpen(2) && !m.DrawerOpen(1); }},
        ControlCase{"  close   1 ", "OK drawer 1 closed", Untouched},
        ControlCase{"wiring open-reads-0", "OK wiring open-reads-0",
                    [](auto& m) { return m.GetWiring() == Wiring::OpenReads0 && m.RealtimeStatus(1) == 0x16; }},
        ControlCase{"wiring open-reads-1", "OK wiring open-reads-1", Untouched},
        ControlCase{"minpulse 250", "OK minpulse1=250 minpulse2=250",
                    [](auto& m) { return m.MinPulse(1) == 250 && m.MinPulse(2) == 250; }},
        ControlCase{"minpulse 2 40", "OK minpulse1=100 minpulse2=40",
                    [](auto& m) { return m.MinPulse(1) == 100 && m.MinPulse(2) == 40; }},
        ControlCase{"minpulse 0", "OK minpulse1=0 minpulse2=0", [](auto& m) { return m.MinPulse(1) == 0; }},
        ControlCase{"offline on", "OK offline on", [](auto& m) { return m.Offline() && m.RealtimeStatus(1) == 0x1A; }},
        ControlCase{"offline off", "OK offline off", Untouched},
        ControlCase{"unplug", "OK unplugged", [](auto& m) { return !m.Plugged(); }},
        ControlCase{"plug", "OK plugged", Untouched},
        ControlCase{"delay 1500", "OK delay 1500", [](auto& m) { return m.ReplyDelay() == 1500; }},
        ControlCase{"garbage on", "OK garbage on", [](auto& m) { return m.Garbage(); }},
        ControlCase{"garbage off", "OK garbage off", Untouched},
        ControlCase{"state",
                    "OK drawer1=closed drawer2=closed sense=closed status=0x12 wiring=open-reads-1 "
                    "minpulse1=100 minpulse2=100 offline=off plugged=yes delay=0 garbage=off held=0",
                    Untouched},
        ControlCase{"pulses", "OK 0 pulses", Untouched},
        ControlCase{"requests", "OK 0 status requests", Untouched},
        ControlCase{"", "", Untouched},
        ControlCase{"   ", "", Untouched},
        ControlCase{"# a comment", "", Untouched}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

// Each refused line gets its command's usage text and leaves the model untouched, whether the
// argument is wrong, out of range, not a plain number, or there are too many or too few arguments.
INSTANTIATE_TEST_SUITE_P(
    Refused, ControlTable,
    ::testing::Values(
        ControlCase{"open", "ERR usage: open 1|2", Untouched},
        ControlCase{"open 3", "ERR usage: open 1|2", Untouched},
        ControlCase{"open 0", "ERR usage: open 1|2", Untouched},
        ControlCase{"close one", "ERR usage: close 1|2", Untouched},
        ControlCase{"open 1 2", "ERR usage: open 1|2", Untouched},
        ControlCase{"wiring sideways", "ERR usage: wiring open-reads-0|open-reads-1", Untouched},
        ControlCase{"minpulse", "ERR usage: minpulse [1|2] <ms>, ms 0 to 60000", Untouched},
        ControlCase{"minpulse -5", "ERR usage: minpulse [1|2] <ms>, ms 0 to 60000", Untouched},
        ControlCase{"minpulse 60001", "ERR usage: minpulse [1|2] <ms>, ms 0 to 60000", Untouched},
        ControlCase{"minpulse 0 50", "ERR usage: minpulse [1|2] <ms>, ms 0 to 60000", Untouched},
        ControlCase{"minpulse 3 50", "ERR usage: minpulse [1|2] <ms>, ms 0 to 60000", Untouched},
        ControlCase{"minpulse 99999999999999", "ERR usage: minpulse [1|2] <ms>, ms 0 to 60000", Untouched},
        ControlCase{"offline", "ERR usage: offline on|off", Untouched},
        ControlCase{"garbage yes", "ERR usage: garbage on|off", Untouched},
        ControlCase{"delay", "ERR usage: delay <ms>, 0 to 60000", Untouched},
        ControlCase{"delay 1e3", "ERR usage: delay <ms>, 0 to 60000", Untouched},
        ControlCase{"unplug now", "ERR usage: unplug (no arguments)", Untouched},
        ControlCase{"state 1", "ERR usage: state (no arguments)", Untouched},
        ControlCase{"quit now", "ERR usage: quit (no arguments)", Untouched},
        ControlCase{"kick 1", "ERR unknown command 'kick' (try help)", Untouched}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

// ESC p with pin 2 and 224 gives 448 ms, DLE DC4 with pin 5 and 2 gives 200 ms; "pulses" lists
// both once, and a second "pulses" finds none because the first took them.
TEST(Control, PulsesAreListedOnceEach) {
    PrinterModel model;
    const Bytes kicks = {0x1B, 'p', 0, 224, 240, 0x10, 0x14, 1, 1, 2};
    (void)model.Receive(kicks.data(), kicks.size());
    EXPECT_EQ(RunControlCommand("pulses", model).reply,
              "OK 2 pulses | PULSE pin=2 ms=448 | PULSE pin=5 ms=200");
    EXPECT_EQ(RunControlCommand("pulses", model).reply, "OK 0 pulses");
}

// After six commands in a row, "state" shows each flag, with the sense line open while only drawer
// 2 is open.
TEST(Control, StateShowsTheSenseLineAndFlags) {
    PrinterModel model;
    for (const char* line : {"open 2", "wiring open-reads-0", "offline on", "unplug", "delay 30", "garbage on"}) {
        ASSERT_EQ(RunControlCommand(line, model).reply.substr(0, 3), "OK ") << line;
    }
    EXPECT_EQ(RunControlCommand("state", model).reply,
              "OK drawer1=closed drawer2=open sense=open status=0x1A wiring=open-reads-0 "
              "minpulse1=100 minpulse2=100 offline=on plugged=no delay=30 garbage=on held=0");
}

// A kick sent while offline is held and leaves the drawer shut; "offline off" carries it out and
// reports the pulse as its last event.
TEST(Control, GoingOnlineCarriesOutHeldWork) {
    PrinterModel model;
    (void)RunControlCommand("offline on", model);
    const Bytes kick = {0x1B, 'p', 0, 224, 240};
    (void)model.Receive(kick.data(), kick.size());
    EXPECT_FALSE(model.DrawerOpen(1));
    const ControlResult result = RunControlCommand("offline off", model);
    EXPECT_TRUE(model.DrawerOpen(1));
    EXPECT_EQ(result.effects.events.back(), "pulse pin=2 ms=448 drawer=1 open");
}

// "quit" hands over the text still waiting for its newline as a journal line, so nothing printed
// is lost at shutdown.
TEST(Control, QuitEndsAndHandsOverTheUnfinishedLine) {
    PrinterModel model;
    const Bytes text = {'T', 'o', 't', 'a', 'l'};
    (void)model.Receive(text.data(), text.size());
    const ControlResult result = RunControlCommand("quit", model);
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.reply, "OK quit");
    EXPECT_EQ(result.effects.journal, std::vector<std::string>{"Total"});
}

// The command word may be in any case; the path keeps its inner spaces and case but not the spaces
// around it. No reply comes from this layer, and a bare "receipt" asks for an empty path.
TEST(Control, ReceiptAsksForThePictureWithThePathAsTyped) {
    PrinterModel model;
    const ControlResult named = RunControlCommand("Receipt  C:\\My Receipts\\Till 1.bmp ", model);
    EXPECT_TRUE(named.saveReceipt);
    EXPECT_EQ(named.receiptPath, "C:\\My Receipts\\Till 1.bmp");
    EXPECT_EQ(named.reply, "") << "the simulator answers once the file is written";
    const ControlResult next = RunControlCommand("receipt", model);
    EXPECT_TRUE(next.saveReceipt);
    EXPECT_EQ(next.receiptPath, "");
}

// Only checks that each command word appears somewhere in the help text.
TEST(Control, HelpNamesEveryCommand) {
    PrinterModel model;
    const std::string reply = RunControlCommand("help", model).reply;
    for (const char* command : {"open", "close", "wiring", "minpulse", "offline", "unplug", "plug",
                                "delay", "garbage", "state", "pulses", "requests", "receipt", "quit"}) {
        EXPECT_NE(reply.find(command), std::string::npos) << command << " missing in " << reply;
    }
}

}  // namespace
}  // namespace printersim
