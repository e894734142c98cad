// PrintNormal's text: the code page conversion and the OPOS escape sequences.
#include <gtest/gtest.h>

#include "CodePageText.h"
#include "PrintText.h"

namespace posprinter {
namespace {

using namespace std::string_literals;

std::string Joined(const PortCalls& calls) {
    std::string all;
    for (const Bytes& call : calls) all.append(call.begin(), call.end());
    return all;
}

struct CodePageCase {
    std::wstring text;
    unsigned codePage;
    std::string bytes;
};

TEST(CodePageText, ConvertsAndMarksWhatTheCodePageLacks) {
    const CodePageCase cases[] = {
        {L"abc", 437, "abc"},
        {L"\u00e4\u00f6", 437, "\x84\x94"},
        {L"\u00e4\u00f6", 1252, "\xe4\xf6"},
        {L"\u20ac\u00e9", 858, "\xd5\x82"},  // the euro sign, the one change from 850
        {L"\u0131", 858, "?"},                  // what 850 has in its place
        {L"\u20ac", 437, "?"},
        {L"\u0416", 866, "\x86"},
        {L"\u0416", 1252, "?"},       // Cyrillic in a Western code page
        {L"\u0101", 1252, "?"},       // no "a" look-alike
        {L"\u0159", 852, "\xfd"},
    };
    for (const CodePageCase& c : cases)
        EXPECT_EQ(ToCodePage(c.text, c.codePage), c.bytes) << c.codePage << " " << ::testing::PrintToString(c.bytes);
}

struct EscapeCase {
    std::wstring text;
    std::string sent;
};

TEST(PrintText, EscapeSequencesBecomeCommandsOrNothing) {
    const EscapeCase cases[] = {
        {L"Hello\r\n", "Hello\n"},
        {L"\x1b|bCbold\x1b|N\n", "\x1b" "E\x01" "bold" "\x1b!\x00\x1b" "E\x00\x1b-\x00\x1d!\x00\x1b" "a\x00\n"s},
        {L"\x1b|cAmid\nnext\n", "\x1b" "a\x01" "mid\n" "\x1b" "a\x00" "next\n"s},
        {L"\x1b|uCu\x1b|!uC", "\x1b-\x01u\x1b-\x00"s},
        {L"\x1b|4Cbig", "\x1d!\x11" "big"},
        {L"\x1b|3lF", "\x1b" "d\x03"},
        {L"\x1b|P\x1b|50P\x1b|fP", "\x1dV\x00\x1dV\x01\x1dV\x41\x00"s},
        {L"a\x1b|99zQb", "ab"},                   // unknown: dropped
        {L"a\x1b|12b", "a"},                      // never ended: dropped to the end
        {L"a\x1b" "b\x07" "c\x1b", "abc"},        // a lone ESC and control bytes: dropped
        {L"x\x1b|5B", "x"},                       // no bitmap stored under 5
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(Joined(RenderText(c.text, 437, nullptr)), c.sent) << ::testing::PrintToString(c.sent);
}

TEST(PrintText, AStoredBitmapComesAsItsOwnPortCalls) {
    const PortCalls bitmap = {{0x1D, 'v', '0', 1}, {0x1D, 'v', '0', 2}};
    const BitmapLookup stored = [&](long number) { return number == 1 ? &bitmap : nullptr; };
    const PortCalls calls = RenderText(L"top\n\x1b|1Bbottom\u00e9\n", 850, stored);
    const PortCalls expected = {Bytes{'t', 'o', 'p', '\n'}, bitmap[0], bitmap[1],
                                Bytes{'b', 'o', 't', 't', 'o', 'm', 0x82, '\n'}};
    EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace posprinter
