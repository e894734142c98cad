// The simulated devices' pure logic: tracks as swiped, card names, GS1 labels, the display.
#include <gtest/gtest.h>

#include <string>

#include "DisplayModel.h"
#include "MsrTracks.h"
#include "OposMsr.h"
#include "OposScanner.h"
#include "ScanLabel.h"

using namespace opos;

namespace sim {
namespace {

// Converts each wchar_t to char, which is enough for the ASCII test text and makes it printable in
// gtest messages.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// One case per row: the track's number, the string as swiped with sentinels and LRC, the data
// expected once they are removed, and the error expected, 0 when the track reads.
struct TrackCase {
    int track;
    const wchar_t* swiped;
    const wchar_t* data;
    long error;
};

// LRCs: "%A?" XORs to '[', ";123?" to '4'.
const TrackCase kTracks[] = {
    {1, L"%B4111111111111111^DOE/JOHN A.MR^2512101000000000?", L"B4111111111111111^DOE/JOHN A.MR^2512101000000000", 0},
    {1, L"%A?[", L"A", 0},
    {1, L"", L"", 0},
    {1, L"B4111^DOE^2512?", L"", OPOS_EMSR_START},
    {1, L";4111=2512?", L"", OPOS_EMSR_START},
    {1, L"%B4111^DOE^2512", L"", OPOS_EMSR_END},
    {1, L"%A?[[", L"", OPOS_EMSR_END},
    {1, L"%B4111^doe^2512?", L"", OPOS_EMSR_PARITY},
    {1, L"%B41%11?", L"", OPOS_EMSR_PARITY},
    {1, L"%A?Z", L"", OPOS_EMSR_LRC},
    {2, L";4111111111111111=25121010000000000?", L"4111111111111111=25121010000000000", 0},
    {2, L";123?4", L"123", 0},
    {2, L"%123?", L"", OPOS_EMSR_START},
    {2, L";123", L"", OPOS_EMSR_END},
    {2, L";12A3?", L"", OPOS_EMSR_PARITY},
    {2, L";123?5", L"", OPOS_EMSR_LRC},
};

// Each row is read by the reader for its track, and both the error and the data are checked. An
// error row therefore also shows that the data comes back empty, while the empty swipe reads with
// no error and no data.
TEST(MsrTracks, SentinelsCharacterSetAndLrcDecideEachTrack) {
    for (const TrackCase& c : kTracks) {
        const Track track = c.track == 1 ? ReadTrack1(c.swiped) : ReadTrack2(c.swiped);
        EXPECT_EQ(track.error, c.error) << "track " << c.track << " " << Narrow(c.swiped);
        EXPECT_EQ(Narrow(track.data), Narrow(c.data)) << "track " << c.track << " " << Narrow(c.swiped);
    }
}

// A track 1 name field and the parts SplitCardName should give; an empty string stands for a part
// the name lacks.
struct NameCase {
    const wchar_t* name;
    const wchar_t *surname, *suffix, *first, *middle, *title;
};

// The rows cover a suffix before the slash, a title after a dot with no initial, no slash at all,
// and trailing blanks, which must not reach the middle initial.
const NameCase kNames[] = {
    {L"DOE/JOHN A.MR", L"DOE", L"", L"JOHN", L"A", L"MR"},
    {L"DOE JR/JOHN A.MR", L"DOE", L"JR", L"JOHN", L"A", L"MR"},
    {L"SMITH/ANNA", L"SMITH", L"", L"ANNA", L"", L""},
    {L"SMITH/ANNA.DR", L"SMITH", L"", L"ANNA", L"", L"DR"},
    {L"SMITH", L"SMITH", L"", L"", L"", L""},
    {L"SMITH/ANNA B            ", L"SMITH", L"", L"ANNA", L"B", L""},
};

TEST(MsrTracks, CardNameSplitsIntoItsParts) {
    for (const NameCase& c : kNames) {
        CardFields fields;
        SplitCardName(c.name, &fields);
        const std::string label = Narrow(c.name);
        EXPECT_EQ(Narrow(fields.surname), Narrow(c.surname)) << label;
        EXPECT_EQ(Narrow(fields.suffix), Narrow(c.suffix)) << label;
        EXPECT_EQ(Narrow(fields.firstName), Narrow(c.first)) << label;
        EXPECT_EQ(Narrow(fields.middleInitial), Narrow(c.middle)) << label;
        EXPECT_EQ(Narrow(fields.title), Narrow(c.title)) << label;
    }
}

// Track data is passed here without sentinels. When track 1 decodes, its fields win over the
// different account on track 2. With track 1 empty, the account, expiry and service code come from
// track 2 and the name stays empty.
TEST(MsrTracks, DecodesTrack1FormatBAndFallsBackToTrack2) {
    const CardFields both = DecodeCard(L"B4111111111111111^DOE/JOHN A.MR^2512101000000000", L"5500=2706201");
    EXPECT_EQ(Narrow(both.accountNumber), "4111111111111111");
    EXPECT_EQ(Narrow(both.expirationDate), "2512");
    EXPECT_EQ(Narrow(both.serviceCode), "101");
    const CardFields track2 = DecodeCard(L"", L"5500005555555559=27062010000000000");
    EXPECT_EQ(Narrow(track2.accountNumber), "5500005555555559");
    EXPECT_EQ(Narrow(track2.expirationDate), "2706");
    EXPECT_EQ(Narrow(track2.serviceCode), "201");
    EXPECT_EQ(Narrow(track2.surname), "");
    const CardFields notFormatB = DecodeCard(L"A1234^X^2512", L"");
    EXPECT_EQ(Narrow(notFormatB.accountNumber), "") << "only format B is decoded";
}

// Each listed name must give a card, and an unknown name must give null rather than some default
// card.
TEST(MsrTracks, EveryExampleCardNameFindsItsTracks) {
    for (const wchar_t* name : {L"visa", L"mastercard", L"suffix", L"track2only", L"badstart"})
        EXPECT_NE(ExampleCard(name), nullptr) << Narrow(name);
    EXPECT_EQ(ExampleCard(L"nosuchcard"), nullptr);
}

// Scanned data, the type expected from its length and GS1 check digit, and the label left once any
// leading prefix is removed.
struct LabelCase {
    const wchar_t* data;
    long type;
    const wchar_t* label;
};

// Each valid code is paired with the same digits and a changed check digit, which must fall back
// to unknown. A leading letter is stripped from the label, seven digits match no length, and
// non-digit data gives an empty label.
const LabelCase kLabels[] = {
    {L"4006381333931", OPOS_BC_EAN13, L"4006381333931"},
    {L"4006381333932", OPOS_BC_UNKNOWN, L"4006381333932"},
    {L"F4006381333931", OPOS_BC_UNKNOWN, L"4006381333931"},
    {L"036000291452", OPOS_BC_UPCA, L"036000291452"},
    {L"96385074", OPOS_BC_EAN8, L"96385074"},
    {L"96385075", OPOS_BC_UNKNOWN, L"96385075"},
    {L"1234567", OPOS_BC_UNKNOWN, L"1234567"},
    {L"ABC", OPOS_BC_UNKNOWN, L""},
    {L"", OPOS_BC_UNKNOWN, L""},
};

TEST(ScanLabel, TypeFromTheGs1CheckDigitAndLabelWithoutPrefix) {
    for (const LabelCase& c : kLabels) {
        EXPECT_EQ(RecognisedType(c.data), c.type) << Narrow(c.data);
        EXPECT_EQ(Narrow(LabelOf(c.data)), Narrow(c.label)) << Narrow(c.data);
    }
}

// Twenty-six letters fill the 20 columns of row 0 and the rest are dropped instead of wrapping to
// row 1, leaving the cursor at kColumns, one past the last column.
TEST(DisplayModel, WritesAtTheCursorDropsPastTheEndAndMarksControlCharacters) {
    DisplayModel display;
    display.Write(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", false);
    EXPECT_EQ(Narrow(display.Text(0)), "ABCDEFGHIJKLMNOPQRST") << "no wrap";
    EXPECT_EQ(display.Column(), DisplayModel::kColumns);
    EXPECT_EQ(Narrow(display.Text(1)), std::string(20, ' '));
    ASSERT_TRUE(display.SetRow(1));
    ASSERT_TRUE(display.SetColumn(18));
    // From column 18, the newline takes one cell shown as kControlGlyph rather than moving the
    // cursor to a new line, and both cells written with blink on are flagged '1'.
    display.Write(L"\nx", true);
    EXPECT_EQ(display.Text(1)[18], DisplayModel::kControlGlyph);
    EXPECT_EQ(display.Text(1)[19], L'x');
    EXPECT_EQ(Narrow(display.BlinkFlags(1)), std::string(18, '0') + "11");
    // Row 2, row -1 and column 21 are refused, returning false; the row set earlier stays.
    EXPECT_FALSE(display.SetRow(2));
    EXPECT_FALSE(display.SetRow(-1));
    EXPECT_FALSE(display.SetColumn(21));
    EXPECT_EQ(display.Row(), 1) << "a refused move leaves the cursor";
}

}  // namespace
}  // namespace sim
