/*
 * Checks swiped magnetic-stripe text track by track and splits checked track data into bank-card
 * fields. ReadTrack1 and ReadTrack2 share one checker, set up by a TrackFormat. The checker tests
 * the start sentinel, end sentinel, character range and optional LRC in that order, and reports
 * the first failure as an OPOS extended code. DecodeCard cuts the checked data with SplitAt at '^'
 * (track 1) or '=' (track 2), and SplitCardName cuts the name field further. The example table
 * feeds the same path as a real swipe, through ExampleCard.
 */
#include "MsrTracks.h"

#include <iterator>

#include "OposNumbers.h"

namespace sim {
namespace {

// A track's character set and sentinels: track 1 holds 6-bit characters (0x20..0x5F), track 2
// 4-bit ones (0x30..0x3F); the LRC is the XOR of every character's bits, sentinels included.
struct TrackFormat {
    wchar_t start, end;
    wchar_t lowest, highest;
    // Applied after subtracting lowest, so the LRC folds each character's offset from lowest, not
    // its raw code.
    unsigned mask;
};
constexpr TrackFormat kTrack1{L'%', L'?', 0x20, 0x5F, 0x3F};
// Both sentinels of each format lie inside its lowest..highest range, so the loop below checks
// them like data characters and folds them into the LRC.
constexpr TrackFormat kTrack2{L';', L'?', 0x30, 0x3F, 0x0F};

Track ReadTrack(const std::wstring& swiped, const TrackFormat& format) {
    Track track;
    // An empty swipe returns before any check, so a missing track carries neither data nor error.
    if (swiped.empty()) return track;
    if (swiped.front() != format.start) {
        track.error = opos::OPOS_EMSR_START;
        return track;
    }
    // Only the first end sentinel counts. For example, "%AB?" gives end 3 and size 4, a difference
    // of 1 (no LRC); "%AB?x" gives 2 (LRC x); a third trailing character fails with OPOS_EMSR_END.
    const size_t end = swiped.find(format.end, 1);
    // After the end sentinel at most the LRC character.
    if (end == std::wstring::npos || swiped.size() - end > 2) {
        track.error = opos::OPOS_EMSR_END;
        return track;
    }
    unsigned lrc = 0;
    // Covers the start sentinel through the end sentinel, never the LRC character. The first
    // out-of-range character, or a start sentinel inside the data, stops the loop with
    // OPOS_EMSR_PARITY.
    for (size_t i = 0; i <= end; ++i) {
        const wchar_t c = swiped[i];
        const bool inner = i > 0 && i < end;
        if (c < format.lowest || c > format.highest || (inner && c == format.start)) {
            track.error = opos::OPOS_EMSR_PARITY;
            return track;
        }
        // Worked for track 2 ";1?": offsets 0x0B, 0x01 and 0x0F XOR to 0x05, so the expected LRC
        // character is 0x30 + 5, which is '5', and ";1?5" passes.
        lrc ^= (c - format.lowest) & format.mask;
    }
    // Checked only when the LRC character is present; a track that stops at its end sentinel
    // passes without one.
    if (swiped.size() == end + 2 && swiped[end + 1] != static_cast<wchar_t>(format.lowest + lrc)) {
        track.error = opos::OPOS_EMSR_LRC;
        return track;
    }
    // Excludes both sentinels and the LRC: from index 1 up to, not including, end.
    track.data = swiped.substr(1, end - 1);
    return track;
}

// Empty or all-space text gives empty; only spaces are stripped, not tabs.
std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// Text up to the first `separator` into *head, the rest after it returned ("" when none).
std::wstring SplitAt(const std::wstring& text, wchar_t separator, std::wstring* head) {
    // With no separator, at is npos, so the whole text becomes the head and the returned rest is
    // empty. A caller that must tell "no separator" from "nothing after it" looks for the
    // separator itself.
    const size_t at = text.find(separator);
    *head = Trimmed(text.substr(0, at));
    return at == std::wstring::npos ? std::wstring() : text.substr(at + 1);
}

// "YYMM" and the three-digit service code that follow the account, when both are there.
void TakeExpirationAndService(const std::wstring& rest, CardFields* fields) {
    // A shorter rest leaves the field empty; rest "2512101000000000" gives expiration "2512" and
    // service code "101".
    if (rest.size() >= 4) fields->expirationDate = rest.substr(0, 4);
    if (rest.size() >= 7) fields->serviceCode = rest.substr(4, 3);
}

struct Example {
    const wchar_t* name;
    const wchar_t* tracks;
};
// Each entry holds "track1|track2" as a swipe gives it; one has no track 1 and one has a bad
// start, to reach the error path.
const Example kExamples[] = {
    {L"visa", L"%B4111111111111111^DOE/JOHN A.MR^2512101000000000?|;4111111111111111=25121010000000000?"},
    {L"mastercard", L"%B5500005555555559^SMITH/ANNA^2706201000000000?|;5500005555555559=27062010000000000?"},
    {L"suffix", L"%B4000056655665556^DOE JR/JOHN A.MR^2811101000000000?|;4000056655665556=28111010000000000?"},
    {L"track2only", L"|;4111111111111111=25121010000000000?"},
    {L"badstart", L"B4111111111111111^DOE/JOHN^2512101?|"},
};

}  // namespace

Track ReadTrack1(const std::wstring& swiped) { return ReadTrack(swiped, kTrack1); }
Track ReadTrack2(const std::wstring& swiped) { return ReadTrack(swiped, kTrack2); }

// Traced for "DOE JR/JOHN A.MR": surname "DOE", suffix "JR"; then "JOHN A.MR" gives title "MR",
// first name "JOHN" and middle initial "A".
void SplitCardName(const std::wstring& name, CardFields* fields) {
    std::wstring surnamePart;
    const std::wstring given = SplitAt(name, L'/', &surnamePart);
    // The rest is trimmed here because SplitAt trims only the head.
    fields->suffix = Trimmed(SplitAt(surnamePart, L' ', &fields->surname));
    std::wstring firstAndMiddle;
    fields->title = Trimmed(SplitAt(given, L'.', &firstAndMiddle));
    fields->middleInitial = Trimmed(SplitAt(firstAndMiddle, L' ', &fields->firstName));
}

CardFields DecodeCard(const std::wstring& track1Data, const std::wstring& track2Data) {
    CardFields fields;
    // Only format code B is decoded; other track 1 data leaves every field to track 2.
    if (!track1Data.empty() && track1Data.front() == L'B') {
        std::wstring account, name;
        const std::wstring afterAccount = SplitAt(track1Data.substr(1), L'^', &account);
        const std::wstring afterName = SplitAt(afterAccount, L'^', &name);
        // When nothing follows the first '^', or there is none, nothing from track 1 is kept.
        if (!afterAccount.empty()) {
            fields.accountNumber = account;
            SplitCardName(name, &fields);
            TakeExpirationAndService(afterName, &fields);
        }
    }
    // Track 2 is used only when track 1 gave no account; it supplies account, expiration and
    // service code, never name parts.
    if (fields.accountNumber.empty() && !track2Data.empty()) {
        std::wstring account;
        const std::wstring rest = SplitAt(track2Data, L'=', &account);
        // SplitAt cannot tell a missing '=' from an empty rest, so '=' is searched again; track 2
        // data without '=' leaves the fields empty.
        if (track2Data.find(L'=') != std::wstring::npos) {
            fields.accountNumber = account;
            TakeExpirationAndService(rest, &fields);
        }
    }
    return fields;
}

// Linear, case-sensitive match on the name.
const wchar_t* ExampleCard(const std::wstring& name) {
    for (const Example& example : kExamples)
        if (name == example.name) return example.tracks;
    return nullptr;
}

std::wstring ExampleCardNames() {
    std::wstring names;
    // Names in table order, joined by single spaces, with no leading or trailing space.
    for (const Example& example : kExamples) names += (names.empty() ? L"" : L" ") + std::wstring(example.name);
    return names;
}

}  // namespace sim
