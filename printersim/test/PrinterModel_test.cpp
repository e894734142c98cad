// The printer model: drawers and their shared sense line, wiring, pulses, the receipt
// journal and the faults a test can switch on.
#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "PrinterModel.h"

namespace printersim {
namespace {

// Three bytes of the real-time status request DLE EOT with n=1, which the model answers at once
// with one status byte.
const Bytes kStatus1 = {0x10, 0x04, 0x01};
// ESC p: m=0 selects pin 2, and the on time is the first time byte times 2 ms, so 0xE0 = 224 gives
// 448 ms; the last byte does not show in the expected results.
const Bytes kKick = {0x1B, 0x70, 0x00, 0xE0, 0xF0};  // pin 2, 448 ms

// Hands the whole buffer to the model in one Receive call and returns what that call produced.
Effects Send(PrinterModel& model, const Bytes& bytes) { return model.Receive(bytes.data(), bytes.size()); }

// The bytes the model answered, all replies together.
Bytes Answered(const Effects& effects) {
    // Joins the bytes of every reply in order, dropping the split into replies and any delay, so a
    // test can compare a plain byte string.
    Bytes bytes;
    for (const Reply& reply : effects.replies) bytes = bytes + reply.bytes;
    return bytes;
}

// Writes each byte as two upper-case hex digits and a space, so one byte 0x12 reads "12 " and an
// empty buffer reads "". Failures then show readable bytes.
std::string Hex(const Bytes& bytes) {
    std::string text;
    // Three characters and the terminating NUL fit in eight bytes.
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

// Names the case by wiring and the two drawer flags, which stream as the digits 0 and 1.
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
    // GS r 2 answers with the same sense bit moved down to bit 0, so 0x16 gives 01 and 0x12 gives
    // 00.
    EXPECT_EQ(Hex(Answered(Send(model, {0x1D, 'r', 2}))), Hex({uint8_t((c.status >> 2) & 1)}))
        << "GS r 2 gives pin 3 in bit 0";

    (void)model.SetOffline(true);
    // Only bit 3 is added offline: a closed OpenReads1 case goes from 0x12 to 0x1A, and the reply
    // still comes within this call.
    EXPECT_EQ(Hex(Answered(Send(model, kStatus1))), Hex({uint8_t(c.status | 0x08)}))
        << "offline sets bit 3 and still answers at once";
}

// Under OpenReads1 the bit is set when either drawer is open, since both share one line;
// OpenReads0 inverts it, so two closed drawers read 0x16.
INSTANTIATE_TEST_SUITE_P(
    Wirings, SenseLine,
    ::testing::Values(SenseCase{Wiring::OpenReads1, false, false, 0x12},
                      SenseCase{Wiring::OpenReads1, true, false, 0x16},
                      SenseCase{Wiring::OpenReads1, false, true, 0x16},
                      SenseCase{Wiring::OpenReads1, true, true, 0x16},
                      SenseCase{Wiring::OpenReads0, false, false, 0x16},
                      SenseCase{Wiring::OpenReads0, true, false, 0x12},
                      SenseCase{Wiring::OpenReads0, false, true, 0x12}));

// DLE EOT 2, 3 and 4 each give one byte. Offline changes only the answer to n=2, from 0x12 to
// 0x16, which the expected bytes count as cover open.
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

// SetMinPulse with drawer 0 sets the minimum that both drawers use here, as the expected results
// for pins 2 and 5 show. Each kick must give exactly one event line.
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

// ESC p times are the first time byte times 2 ms: 50 gives 100 ms and opens, 49 gives 98 ms and
// stays closed. DLE DC4 times are t times 100 ms: 3 gives 300 ms and opens at a 300 ms minimum, 1
// gives 100 ms and fails at 150.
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

// Both kicks last 100 x 2 = 200 ms. Drawer 1 keeps its 100 ms default and opens, while drawer 2
// was raised to 500 ms. Drawer 3 and a negative minimum are refused and leave the settings as they
// were.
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

// A second kick on an open drawer is still logged as an event, but it reports still-open. Only
// SetDrawer closes the drawer, after which status reads 0x12 again. Drawer numbers 0 and 3 are
// refused.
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

// TakePulses returns every pulse in order, whether or not it opened a drawer, and empties the log.
// Here that is 448 ms, then 10 x 2 = 20 ms on pin 5, then 2 x 100 = 200 ms from DLE DC4.
TEST(Drawers, PulseLogKeepsEveryPulseUntilTaken) {
    PrinterModel model;
    (void)Send(model, kKick + Bytes{0x1B, 'p', 1, 10, 10} + Bytes{0x10, 0x14, 1, 0, 2});
    const std::vector<Pulse> pulses = model.TakePulses();
    EXPECT_EQ(pulses, (std::vector<Pulse>{{2, 448}, {5, 20}, {2, 200}}));
    EXPECT_TRUE(model.TakePulses().empty());
}

// While offline, the text and the ESC p are queued and only an event notes the kick. DLE EOT still
// answers 0x12 with bit 3 set, giving 0x1A.
TEST(Offline, HoldsPrintingAndKicksButAnswersRealtimeAtOnce) {
    PrinterModel model;
    (void)model.SetOffline(true);
    const Effects held = Send(model, Text("Paid\n") + kKick + kStatus1);
    EXPECT_FALSE(model.DrawerOpen(1)) << "ESC p waits for the printer to come back";
    EXPECT_TRUE(held.journal.empty());
    EXPECT_EQ(Hex(Answered(held)), "1A ");
    EXPECT_EQ(held.events, std::vector<std::string>{"pulse pin=2 ms=448 held offline"});

    // DLE DC4 bypasses the offline queue and opens drawer 2 immediately.
    const Effects realtime = Send(model, {0x10, 0x14, 1, 1, 2});
    EXPECT_TRUE(model.DrawerOpen(2)) << "DLE DC4 acts also offline";

    // SetOffline(false) returns the effects of the queued commands, run in arrival order.
    // Afterwards nothing is left held.
    const Effects online = model.SetOffline(false);
    EXPECT_TRUE(model.DrawerOpen(1));
    EXPECT_EQ(online.journal, std::vector<std::string>{"Paid"});
    EXPECT_EQ(online.events, (std::vector<std::string>{"online: 3 held commands carried out",
                                                       "pulse pin=2 ms=448 drawer=1 open"}));
    EXPECT_EQ(model.HeldEvents(), 0u);
}

// 40000 pairs of 'A' and newline are 80000 held items. 65536 fit, one event reports the overflow
// once, and the other 14464 are counted as dropped. On replay the 65536 items make 32768 journal
// lines.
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

// The height bytes 0x40 0x1F are 8000 rows. The 66th and 67th pictures do not fit, yet only one
// "buffer full" event is reported across all 67 sends.
TEST(Offline, HoldsABoundedAmountOfPictureData) {
    PrinterModel model;
    (void)model.SetOffline(true);
    // 128 bytes x 8000 rows: 1,024,000 bytes a picture; 65 of them fit in 64 MiB.
    const Bytes picture = Bytes{0x1D, 'v', '0', 0, 128, 0, 0x40, 0x1F} + Bytes(1024000, 0x55);
    std::vector<std::string> events;
    for (int i = 0; i < 67; ++i) {
        for (std::string& event : Send(model, picture).events) events.push_back(event);
    }
    EXPECT_EQ(events, std::vector<std::string>{"offline buffer full: input dropped"});
    EXPECT_EQ(model.HeldEvents(), 65u);
    EXPECT_EQ(model.SetOffline(false).journal.size(), 65u);
}

// While unplugged, input is consumed with no replies, no journal and no pulses. Status requests
// are still counted, and TakeStatusRequests resets that count, so after plugging back in it
// reports 1.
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

// Each reply carries the set delay. With garbage on, each reply starts with an extra wrong byte
// before the real one: 0x16 because drawer 1 is open, and 01 for GS r 2.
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

// Five queries give five bytes, one per query, in the order they were sent.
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

// Only lines finished within this call show up; an unfinished line stays pending, as the last
// Receipts case checks.
TEST_P(Journal, GetsTheReceiptLines) {
    PrinterModel model;
    EXPECT_EQ(Send(model, GetParam().bytes).journal, GetParam().lines);
}

// ESC d 3 ends "Thanks" and adds two empty lines. A second ESC J with nothing pending adds no
// line. ESC @ discards the unprinted "junk".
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

// GS k with m=73 takes a count byte, 7 here, and then exactly 7 data bytes. The 0x0C among them is
// written as \x0c in the journal.
const Bytes kCode128 = {0x1D, 'k', 73, 7, '{', 'C', 0x0C, '"', '{', 'A', '8'};

// For ESC *, m=33 reads 3 bytes per column, so 200 columns take 600 bytes and draw 24 dots tall;
// m=1 with nL=3, nH=1 gives 259 columns, 8 dots tall. A raster width of 48 bytes is 384 dots. GS H
// '3' gives hri=both, and ESC @ restores the barcode defaults.
INSTANTIATE_TEST_SUITE_P(
    BarcodesAndImages, Journal,
    ::testing::Values(
        JournalCase{"BarcodeWithItsSettings", Bytes{0x1D, 'h', 63, 0x1D, 'w', 2, 0x1D, 'H', 2} + kCode128,
                    {"barcode CODE128 h=63 w=2 hri=below {C\\x0c\"{A8"}},
        JournalCase{"BarcodeDefaults", Bytes{0x1D, 'k', 2} + Text("4006381333931") + Bytes{0},
                    {"barcode EAN13 h=162 w=3 hri=none 4006381333931"}},
        JournalCase{"BarcodeEndsTheLineAndEscapesBackslash", Text("Total") + Bytes{0x1D, 'k', 4, 'A', '\\', 'B', 0},
                    {"Total", "barcode CODE39 h=162 w=3 hri=none A\\x5cB"}},
        JournalCase{"EmptyBarcode", Bytes{0x1D, 'k', 69, 0}, {"barcode CODE39 h=162 w=3 hri=none"}},
        JournalCase{"SettingsLastUntilInitialize",
                    Bytes{0x1D, 'h', 50, 0x1D, 'H', '3', 0x1D, 'k', 65, 1, '1', 0x1B, '@', 0x1D, 'k', 65, 1, '2'},
                    {"barcode UPC-A h=50 w=3 hri=both 1", "barcode UPC-A h=162 w=3 hri=none 2"}},
        JournalCase{"RasterImage", Bytes{0x1D, 'v', '0', 0, 48, 0, 120, 0} + Bytes(48 * 120, 0x55),
                    {"image raster 384x120"}},
        JournalCase{"ColumnImage", Bytes{0x1B, '*', 33, 200, 0} + Bytes(600, 0x0F) + Text("\n"),
                    {"image column 200x24", ""}},
        JournalCase{"ColumnImage8Dots", Bytes{0x1B, '*', 1, 3, 1} + Bytes(259, 0xFF), {"image column 259x8"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ESC t: the bytes of a line decode by the table in force when they came, into UTF-8.
INSTANTIATE_TEST_SUITE_P(
    CodeTables, Journal,
    ::testing::Values(
        JournalCase{"Table0Is437", Bytes{0x82, 0x9C, '\n'}, {"\xC3\xA9\xC2\xA3"}},                         // é£
        JournalCase{"Table2Is850", Bytes{0x1B, 't', 2, 0xD5, '\n'}, {"\xC4\xB1"}},                          // ı
        JournalCase{"Table16Is1252", Bytes{0x1B, 't', 16, 0x80, 0xE9, '\n'}, {"\xE2\x82\xAC\xC3\xA9"}},  // €é
        JournalCase{"Table17Is866", Bytes{0x1B, 't', 17, 0x80, 0xE0, '\n'}, {"\xD0\x90\xD1\x80"}},        // Ар
        JournalCase{"Table18Is852", Bytes{0x1B, 't', 18, 0xA5, '\n'}, {"\xC4\x85"}},                        // ą
        JournalCase{"Table19Is858", Bytes{0x1B, 't', 19, 0xD5, '\n'}, {"\xE2\x82\xAC"}},                   // €
        JournalCase{"SwitchInsideALine", Bytes{0x9C, 0x1B, 't', 16, 0x80, 0x1B, 't', 0, 0x9C, '\n'},
                    {"\xC2\xA3\xE2\x82\xAC\xC2\xA3"}},                                                     // £€£
        JournalCase{"UnknownTableKeepsTheCurrent", Bytes{0x1B, 't', 16, 0x1B, 't', 5, 0x80, '\n'}, {"\xE2\x82\xAC"}},
        JournalCase{"InitializeGoesBackTo437", Bytes{0x1B, 't', 16, 0x1B, '@', 0x80, '\n'}, {"\xC3\x87"}}),  // Ç
    [](const auto& info) { return std::string(info.param.name); });

// A table number with no table behind it is reported as an ignored command. The 1252 table chosen
// just before stays in force.
TEST(Journal, UnknownCodeTableIsReported) {
    PrinterModel model;
    EXPECT_EQ(Send(model, {0x1B, 't', 16, 0x1B, 't', 255}).events,
              std::vector<std::string>{"ignored ESC t n=255: no such code table, the current one stays"});
    EXPECT_EQ(model.CodePage(), 1252u);
}

// A line longer than kMaxLineLength is emitted as a full-length piece at once. The 10-byte rest
// waits until FlushJournal, and a second flush finds nothing.
TEST(Journal, LongLinesAreCutIntoBoundedPieces) {
    PrinterModel model;
    const Effects effects = Send(model, Bytes(PrinterModel::kMaxLineLength + 10, 'x'));
    ASSERT_EQ(effects.journal.size(), 1u);
    EXPECT_EQ(effects.journal[0].size(), PrinterModel::kMaxLineLength);
    EXPECT_EQ(model.FlushJournal().journal, std::vector<std::string>{std::string(10, 'x')});
    EXPECT_TRUE(model.FlushJournal().journal.empty());
}

// The bad ESC p still consumes all its bytes, since the following ESC 0x01 is reported on its own
// as unknown.
TEST(Journal, IgnoredCommandsAreReported) {
    PrinterModel model;
    EXPECT_EQ(Send(model, {0x1B, 'p', 9, 1, 1, 0x1B, 0x01}).events,
              (std::vector<std::string>{"ignored ESC p m=9", "ignored unknown ESC 0x01"}));
}

}  // namespace
}  // namespace printersim
