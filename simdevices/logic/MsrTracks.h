#pragma once
// Magnetic stripe tracks as swiped (ISO 7811 sentinels, an optional LRC character) and the
// bank-card fields of ISO 7813 that track 1 (format B) and track 2 carry. No I/O, no COM.
#include <string>

namespace sim {

// The data between the sentinels of one track; error is OPOS_EMSR_START, _END, _PARITY or
// _LRC (201..204) when the swiped text is not a well-formed track, else 0. An empty swipe
// is an absent track: no data, no error.
struct Track {
    std::wstring data;
    long error = 0;
};
Track ReadTrack1(const std::wstring& swiped);
Track ReadTrack2(const std::wstring& swiped);

struct CardFields {
    std::wstring accountNumber, expirationDate, serviceCode;  // expiration as YYMM
    std::wstring title, firstName, middleInitial, surname, suffix;
};
// Track 1 (format B) decides; track 2 fills account, expiration and service code when track 1
// has none. Fields a track does not carry stay empty.
CardFields DecodeCard(const std::wstring& track1Data, const std::wstring& track2Data);

// "SURNAME SUFFIX/FIRST M.TITLE", every part after the surname optional.
void SplitCardName(const std::wstring& name, CardFields* fields);

// Example cards for people and tests: "track1|track2" of a known name, null when unknown.
const wchar_t* ExampleCard(const std::wstring& name);
// The names, separated by spaces.
std::wstring ExampleCardNames();

}  // namespace sim
