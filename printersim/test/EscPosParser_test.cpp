// The parser against a table of byte sequences, each also fed in every two-piece split.
#include <gtest/gtest.h>

#include "EventTestSupport.h"

namespace printersim {
namespace {

using Kind = EscPosEvent::Kind;

// The control bytes that begin ESC/POS commands.
constexpr uint8_t DLE = 0x10, EOT = 0x04, DC4 = 0x14, ESC = 0x1B, FS = 0x1C, GS = 0x1D;

// Short builders so the tables below read as event sequences; the realtime forms differ only by
// the flag that marks events from DLE commands.
EscPosEvent T(const std::string& text) { return EscPosEvent::MakeText(text); }
EscPosEvent Feed(int lines) { return EscPosEvent::MakeFeed(lines); }
EscPosEvent Kick(int pin, int ms) { return EscPosEvent::MakePulse(pin, ms, false); }
EscPosEvent RealtimeKick(int pin, int ms) { return EscPosEvent::MakePulse(pin, ms, true); }
EscPosEvent Status(int n) { return EscPosEvent::MakeRealtimeStatus(n); }
EscPosEvent Of(Kind kind, int value = 0) { return EscPosEvent::Make(kind, value); }
EscPosEvent Ignored(const std::string& what) { return EscPosEvent::MakeIgnored(what); }
EscPosEvent RealtimeIgnored(const std::string& what) { return EscPosEvent::MakeIgnored(what, true); }

EscPosEvent Barcode(int symbology, const std::string& data) { return EscPosEvent::MakeBarcode(symbology, data); }
EscPosEvent Image(const char* form, int width, int height, const std::string& rows) {
    return EscPosEvent::MakeImage(form, width, height, rows);
}

// A realtime status request, used in the tables to probe whether the parser treats bytes as a
// command or as another command's data.
const Bytes kStatus1 = {DLE, EOT, 1};

// A named byte sequence and the events it must give.
struct ParseCase {
    const char* name;
    Bytes bytes;
    Events expected;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << c.name; }

// Prints the events actually got, for failure messages.
std::string Show(const Events& events) {
    std::ostringstream out;
    for (const EscPosEvent& event : events) out << event << " ";
    return out.str();
}

class ParserTable : public ::testing::TestWithParam<ParseCase> {};

// The whole sequence in one Feed call.
TEST_P(ParserTable, GivesTheEventsWhole) {
    const Events got = FeedWhole(GetParam().bytes);
    EXPECT_EQ(got, GetParam().expected) << "got " << Show(got);
}

// Every two-piece split, e.g. a 5-byte sequence is cut after bytes 1, 2, 3 and 4; this catches
// parser state lost between Feed calls.
TEST_P(ParserTable, GivesTheSameEventsSplitAnywhere) {
    const Bytes& bytes = GetParam().bytes;
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        const Events got = FeedInPieces(bytes, {cut});
        EXPECT_EQ(got, GetParam().expected) << "split after byte " << cut << ", got " << Show(got);
    }
}

// Each table sequence ends on a command boundary, so the parser must be idle afterwards.
TEST_P(ParserTable, EndsBetweenCommands) {
    EscPosParser parser;
    (void)parser.Feed(GetParam().bytes.data(), GetParam().bytes.size());
    EXPECT_TRUE(parser.Idle());
}

// Bytes below space other than tab and LF, and 0x7F, print nothing; bytes from 0x80 stay raw for
// later decoding. ESC J prints the buffer and reports a feed of 0 lines, and mode parameters such
// as ESC ! 'A' are consumed, not printed.
INSTANTIATE_TEST_SUITE_P(
    Text, ParserTable,
    ::testing::Values(
        ParseCase{"LinesAndFeeds", Text("Total 9.99\nThanks\n"), {T("Total 9.99"), Feed(1), T("Thanks"), Feed(1)}},
        ParseCase{"CrAndControlBytesPrintNothing", Text("A\r\x01\x7f" "B\tC"), {T("AB\tC")}},
        ParseCase{"HighBytesAreText", {0x80, 0xE9, 0xFF}, {T("\x80\xE9\xFF")}},
        ParseCase{"PrintAndFeedLines", Bytes{ESC, 'd', 3} + Bytes{ESC, 'd', 0}, {Feed(3), Feed(0)}},
        ParseCase{"FeedByDotsPrintsTheBuffer", Text("A") + Bytes{ESC, 'J', 50}, {T("A"), Feed(0)}},
        ParseCase{"Initialize", {ESC, '@'}, {Of(Kind::Initialize)}},
        ParseCase{"ModeParametersAreNotText", Bytes{ESC, '!', 'A', GS, '!', 0x11, ESC, 'a', '1'} + Text("X"), {T("X")}}),
    [](const auto& info) { return std::string(info.param.name); });

// In ESC p the pin byte 0 or '0' means pin 2 and 1 or '1' pin 5, and the time is the first time
// byte doubled, e.g. 224 gives 448 ms and 25 gives 50 ms. In DLE DC4 1 the time byte counts
// hundreds of milliseconds and must be 1 to 8, e.g. 8 gives 800 ms.
INSTANTIATE_TEST_SUITE_P(
    DrawerKick, ParserTable,
    ::testing::Values(
        ParseCase{"EscPPin2", {ESC, 'p', 0, 224, 240}, {Kick(2, 448)}},
        ParseCase{"EscPPin2Ascii", {ESC, 'p', '0', 25, 250}, {Kick(2, 50)}},
        ParseCase{"EscPPin5", {ESC, 'p', 1, 100, 100}, {Kick(5, 200)}},
        ParseCase{"EscPPin5Ascii", {ESC, 'p', '1', 255, 255}, {Kick(5, 510)}},
        ParseCase{"EscPBadPin", Bytes{ESC, 'p', 2, 224, 240} + Text("X"), {Ignored("ESC p m=2"), T("X")}},
        ParseCase{"RealtimeKickPin2", {DLE, DC4, 1, 0, 1}, {RealtimeKick(2, 100)}},
        ParseCase{"RealtimeKickPin5", {DLE, DC4, 1, 1, 8}, {RealtimeKick(5, 800)}},
        ParseCase{"RealtimeKickTimeTooShort", {DLE, DC4, 1, 0, 0}, {RealtimeIgnored("DLE DC4 1 t=0")}},
        ParseCase{"RealtimeKickTimeTooLong", {DLE, DC4, 1, 0, 9}, {RealtimeIgnored("DLE DC4 1 t=9")}},
        ParseCase{"RealtimeKickBadPin", {DLE, DC4, 1, 7, 2}, {RealtimeIgnored("DLE DC4 1 m=7")}},
        ParseCase{"OtherRealtimeFunctionsAreSkipped",
                  Bytes{DLE, DC4, 8, 1, 3, 20, 1, 6, 2, 8} + Bytes{DLE, DC4, 2, 1, 8} + Text("X"), {T("X")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A status request is honoured between commands and after a stray ESC, GS or DLE, but never inside
// another command's data. Inside ESC p the DLE byte is taken as the first time byte, 0x10 giving
// 32 ms, and EOT as the second; kinds 7 and 8 consume one more byte each.
INSTANTIATE_TEST_SUITE_P(
    RealtimeStatus, ParserTable,
    ::testing::Values(
        ParseCase{"EachKind", Bytes{DLE, EOT, 1, DLE, EOT, 2, DLE, EOT, 3, DLE, EOT, 4},
                  {Status(1), Status(2), Status(3), Status(4)}},
        ParseCase{"InsideText", Text("AB") + kStatus1 + Text("CD"), {T("AB"), Status(1), T("CD")}},
        ParseCase{"BadKindIsSkipped", Bytes{DLE, EOT, 0, DLE, EOT, 5} + Text("X"),
                  {RealtimeIgnored("DLE EOT n=0"), RealtimeIgnored("DLE EOT n=5"), T("X")}},
        ParseCase{"KindsSevenAndEightTakeAByte", Bytes{DLE, EOT, 7, 'A', DLE, EOT, 8, 'B'} + Text("X"),
                  {RealtimeIgnored("DLE EOT n=7"), RealtimeIgnored("DLE EOT n=8"), T("X")}},
        ParseCase{"AfterAStrayEsc", Bytes{ESC} + kStatus1 + Text("X"), {Status(1), T("X")}},
        ParseCase{"AfterAStrayGs", Bytes{GS} + kStatus1, {Status(1)}},
        ParseCase{"AfterAStrayDle", Bytes{DLE} + kStatus1, {Status(1)}},
        ParseCase{"DleAloneIsDropped", Bytes{DLE} + Text("AB"), {T("AB")}},
        ParseCase{"NotInsideKickTimes", Bytes{ESC, 'p', 0, DLE, EOT} + Text("X"), {Kick(2, 32), T("X")}},
        ParseCase{"NotInsideAModeParameter", Bytes{ESC, '!', DLE, EOT, 1}, {}},
        ParseCase{"NotInsideTwoDimensionalCodeData",
                  Bytes{GS, '(', 'k', 6, 0, 49, 80, 48} + kStatus1 + Text("X"), {T("X")}},
        ParseCase{"NotInsideBarcodeText",
                  Bytes{GS, 'k', 4} + kStatus1 + Bytes{0} + Text("X"), {Barcode(4, "\x10\x04\x01"), T("X")}},
        ParseCase{"NotInsideCountedBarcode",
                  Bytes{GS, 'k', 73, 3} + kStatus1 + Text("X"), {Barcode(8, "\x10\x04\x01"), T("X")}},
        ParseCase{"NotInsideRasterImage",
                  Bytes{GS, 'v', '0', 0, 3, 0, 2, 0} + kStatus1 + kStatus1 + Text("X"),
                  {Image("raster", 24, 2, "\x10\x04\x01\x10\x04\x01"), T("X")}},
        // Two columns of 24 dots: 0x10 0x04 0x01 sets dots 3, 13 and 23.
        ParseCase{"NotInsideBitImage",
                  Bytes{ESC, '*', 33, 2, 0} + kStatus1 + kStatus1 + Text("X"),
                  {Image("column", 2, 24, std::string(3, '\0') + "\xC0" + std::string(9, '\0') + "\xC0" +
                                              std::string(9, '\0') + "\xC0"),
                   T("X")}},
        ParseCase{"NotInsideUserCharacters",
                  Bytes{ESC, '&', 3, 'A', 'B', 1} + kStatus1 + Bytes{2} + kStatus1 + kStatus1 + Text("X"), {T("X")}},
        ParseCase{"NotInsideNvImages",
                  Bytes{FS, 'q', 1, 1, 0, 1, 0} + kStatus1 + kStatus1 + Bytes{DLE, EOT} + Text("X"), {T("X")}},
        ParseCase{"NotInsideLargeData",
                  Bytes{GS, '8', 'L', 3, 0, 0, 0} + kStatus1 + Text("X"), {T("X")}},
        ParseCase{"NotInsideTabStops",
                  Bytes{ESC, 'D', 8, DLE, EOT, 1, 0} + Text("X"), {T("X")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cut with a feed amount, such as GS V 66, takes that amount byte too. Refused sizes come from
// the header: GS 8 L bytes 1, 0, 0x10, 0 give 1 + 16 × 65536 = 1048577 data bytes, and GS v with
// 1024 bytes a row and 1025 rows gives 1049600; in both the data is not skipped, so later bytes
// parse normally. ESC D without a NUL ends after 33 bytes.
INSTANTIATE_TEST_SUITE_P(
    OtherCommands, ParserTable,
    ::testing::Values(
        ParseCase{"Cuts", Bytes{GS, 'V', 0, GS, 'V', '1', ESC, 'i', ESC, 'm'},
                  {Of(Kind::Cut), Of(Kind::Cut), Of(Kind::Cut), Of(Kind::Cut)}},
        ParseCase{"CutWithFeedTakesItsAmount", Bytes{GS, 'V', 66, 'A', GS, 'V', 104, 'B'} + Text("X"),
                  {Of(Kind::Cut), Of(Kind::Cut), T("X")}},
        ParseCase{"DrawerSense", Bytes{ESC, 'u', 0, ESC, 'u', '0', GS, 'r', 2, GS, 'r', '2'},
                  {Of(Kind::DrawerSense), Of(Kind::DrawerSense), Of(Kind::DrawerSense), Of(Kind::DrawerSense)}},
        ParseCase{"PaperStatus", Bytes{ESC, 'v', GS, 'r', 1, GS, 'r', '1'},
                  {Of(Kind::PaperStatus), Of(Kind::PaperStatus), Of(Kind::PaperStatus)}},
        ParseCase{"BadStatusKinds", Bytes{ESC, 'u', 1, GS, 'r', 3},
                  {Ignored("ESC u n=1"), Ignored("GS r n=3")}},
        ParseCase{"PrinterIds", Bytes{GS, 'I', 1, GS, 'I', '3', GS, 'I', 66},
                  {Of(Kind::PrinterId, 1), Of(Kind::PrinterId, 3), Ignored("GS I n=66")}},
        ParseCase{"UnknownEscSkipsItsCodeOnly", Bytes{ESC, 0x01} + Text("AB"), {Ignored("unknown ESC 0x01"), T("AB")}},
        ParseCase{"UnknownGsAndFs", Bytes{GS, 'Z', FS, 'z'} + Text("A"),
                  {Ignored("unknown GS 0x5A"), Ignored("unknown FS 0x7A"), T("A")}},
        ParseCase{"EmptyLengthPrefixedData", Bytes{GS, '(', 'A', 0, 0} + Text("X"), {T("X")}},
        ParseCase{"NoUserCharactersWhenTheRangeIsEmpty", Bytes{ESC, '&', 3, 'B', 'A'} + Text("X"), {T("X")}},
        ParseCase{"HugeDataIsRefused", Bytes{GS, '8', 'L', 1, 0, 0x10, 0} + Text("X"),
                  {Ignored("GS 8 with 1048577 data bytes"), T("X")}},
        ParseCase{"HugeRasterIsRefused", Bytes{GS, 'v', '0', 0, 0, 4, 1, 4} + kStatus1,
                  {Ignored("GS v with 1049600 data bytes"), Status(1)}},
        ParseCase{"TabStopsEndAfterThirtyThreeBytesWithoutNul",
                  Bytes{ESC, 'D'} + Bytes(33, 9) + Text("X"), {T("X")}}),
    [](const auto& info) { return std::string(info.param.name); });

// GS k symbologies 0 to 6 end their data with NUL; 65 to 73 give a byte count first and are
// reported as 65 less, e.g. 73 gives 8. The ignored counted form 74 still skips its data. In GS v
// the width counts bytes of eight dots, so 2 gives 16; column images come back as rows of bits,
// high bit leftmost. Table numbers 0, 16 and 19 are taken; 5 is refused and the current table
// stays.
INSTANTIATE_TEST_SUITE_P(
    ReceiptCommands, ParserTable,
    ::testing::Values(
        ParseCase{"BarcodeFunctionA", Bytes{GS, 'k', 4} + Text("AB-1") + Bytes{0} + Text("X"),
                  {Barcode(4, "AB-1"), T("X")}},
        ParseCase{"BarcodeFunctionAEmpty", Bytes{GS, 'k', 2, 0}, {Barcode(2, "")}},
        ParseCase{"BarcodeFunctionBKeepsAnyByte", Bytes{GS, 'k', 73, 7, '{', 'C', 0x0C, '"', '{', 'A', '8'} + Text("X"),
                  {Barcode(8, "{C\x0c\"{A8"), T("X")}},
        ParseCase{"BarcodeFunctionBWithNul", Bytes{GS, 'k', 67, 3, '1', 0, '2'}, {Barcode(2, std::string("1\0" "2", 3))}},
        ParseCase{"BarcodeFunctionBFirstAndLast", Bytes{GS, 'k', 65, 1, '0', GS, 'k', 72, 1, '9'},
                  {Barcode(0, "0"), Barcode(7, "9")}},
        ParseCase{"BarcodeUnknownSymbology", Bytes{GS, 'k', 74, 1, 'Z', GS, 'k', 7} + Text("X"),
                  {Ignored("GS k m=74"), Ignored("GS k m=7"), T("X")}},
        ParseCase{"BarcodeSettings", Bytes{GS, 'h', 80, GS, 'w', 2, GS, 'H', '2', GS, 'H', 3},
                  {Of(Kind::BarcodeHeight, 80), Of(Kind::BarcodeWidth, 2), Of(Kind::BarcodeHri, 2), Of(Kind::BarcodeHri, 3)}},
        ParseCase{"BadBarcodeSettings", Bytes{GS, 'h', 0, GS, 'w', 7, GS, 'H', 4},
                  {Ignored("GS h n=0"), Ignored("GS w n=7"), Ignored("GS H n=4")}},
        ParseCase{"RasterImage", Bytes{GS, 'v', '0', 0, 2, 0, 2, 0, 0xFF, 0x00, 0x80, 0x01},
                  {Image("raster", 16, 2, std::string("\xFF\x00\x80\x01", 4))}},
        ParseCase{"RasterImageBadFunction", Bytes{GS, 'v', '1', 0, 1, 0, 1, 0, 0xFF} + Text("X"),
                  {Ignored("GS v fn=49"), T("X")}},
        // Columns of 8 dots, the top dot in the high bit: 0x80, 0x01, 0xFF.
        ParseCase{"ColumnImage8Dots", Bytes{ESC, '*', 0, 3, 0, 0x80, 0x01, 0xFF},
                  {Image("column", 3, 8, "\xA0\x20\x20\x20\x20\x20\x20\x60")}},
        ParseCase{"ColumnImage24Dots", Bytes{ESC, '*', 33, 1, 0, 0x80, 0x00, 0x01},
                  {Image("column", 1, 24, std::string("\x80") + std::string(22, '\0') + "\x80")}},
        ParseCase{"ColumnImageBadMode", Bytes{ESC, '*', 2, 1, 0, 0xAA} + Text("X"), {Ignored("ESC * m=2"), T("X")}},
        ParseCase{"CodeTables", Bytes{ESC, 't', 0, ESC, 't', 16, ESC, 't', 19},
                  {Of(Kind::CodeTable, 0), Of(Kind::CodeTable, 16), Of(Kind::CodeTable, 19)}},
        ParseCase{"UnknownCodeTable", Bytes{ESC, 't', 5} + Text("X"),
                  {Ignored("ESC t n=5: no such code table, the current one stays"), T("X")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A null pointer gives no events even with a nonzero size.
TEST(Parser, NullDataGivesNothing) {
    EscPosParser parser;
    EXPECT_TRUE(parser.Feed(nullptr, 5).empty());
    EXPECT_TRUE(parser.Idle());
}

// A length of 0xFF 0xFF is the largest, 65535 bytes; the split cuts inside the header and then
// inside the data.
TEST(Parser, TakesTheLongestLengthPrefixedData) {
    const Bytes bytes = Bytes{GS, '(', 'L', 0xFF, 0xFF} + Bytes(65535, 'A') + Text("X");
    EXPECT_EQ(FeedWhole(bytes), Events{T("X")});
    EXPECT_EQ(FeedInPieces(bytes, {4, 30000}), Events{T("X")});
}

// A command cut short leaves the parser busy and gives nothing until its last byte comes.
TEST(Parser, WaitsInsideAnUnfinishedCommand) {
    EscPosParser parser;
    const Bytes start = {ESC, 'p', 0, 224};
    EXPECT_TRUE(parser.Feed(start.data(), start.size()).empty());
    EXPECT_FALSE(parser.Idle());
    const Bytes rest = {240};
    EXPECT_EQ(parser.Feed(rest.data(), rest.size()), Events{Kick(2, 448)});
}

}  // namespace
}  // namespace printersim
