#pragma once
// What the printer makes of the bytes it receives: one event per command, text merged.
#include <ostream>
#include <string>

namespace printersim {

struct EscPosEvent {
    enum class Kind {
        Text,            // printable characters (and HT), in `text`
        Feed,            // print the line buffer and feed `value` lines (0: print only)
        Pulse,           // drawer kick on pin `value` (2 or 5) for `ms`
        RealtimeStatus,  // DLE EOT `value` (1 to 4)
        DrawerSense,     // ESC u 0 or GS r 2: the level of pin 3 in bit 0
        PaperStatus,     // ESC v or GS r 1
        PrinterId,       // GS I `value` (1 to 3)
        Initialize,      // ESC @
        Cut,             // GS V, ESC i, ESC m
        Ignored,         // unknown command or bad parameters, described in `text`
    };

    Kind kind = Kind::Text;
    int value = 0;
    int ms = 0;
    bool realtime = false;  // acted on at once, also while offline
    std::string text;

    bool operator==(const EscPosEvent& other) const {
        return kind == other.kind && value == other.value && ms == other.ms &&
               realtime == other.realtime && text == other.text;
    }
    bool operator!=(const EscPosEvent& other) const { return !(*this == other); }

    static EscPosEvent MakeText(std::string characters) {
        return {Kind::Text, 0, 0, false, std::move(characters)};
    }
    static EscPosEvent MakeFeed(int lines) { return {Kind::Feed, lines, 0, false, {}}; }
    static EscPosEvent MakePulse(int pin, int ms, bool realtime) {
        return {Kind::Pulse, pin, ms, realtime, {}};
    }
    static EscPosEvent MakeRealtimeStatus(int n) { return {Kind::RealtimeStatus, n, 0, true, {}}; }
    static EscPosEvent Make(Kind kind, int value = 0) { return {kind, value, 0, false, {}}; }
    static EscPosEvent MakeIgnored(std::string what, bool realtime = false) {
        return {Kind::Ignored, 0, 0, realtime, std::move(what)};
    }
};

const char* KindName(EscPosEvent::Kind kind);
std::ostream& operator<<(std::ostream& out, const EscPosEvent& event);

}  // namespace printersim
