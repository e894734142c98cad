#pragma once
// What the printer makes of the bytes it receives: one event per command, text merged.
#include <ostream>
#include <string>
#include <utility>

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
        Barcode,         // GS k: symbology `value` (0 UPC-A to 8 CODE128), data in `data`
        BarcodeHeight,   // GS h: bars `value` dots high
        BarcodeWidth,    // GS w: modules `value` dots wide
        BarcodeHri,      // GS H: human-readable text 0 none, 1 above, 2 below, 3 both
        Image,           // `text` "raster" or "column": `value` x `height` dots in `data`
        CodeTable,       // ESC t: table `value`, a known one
        Ignored,         // unknown command or bad parameters, described in `text`
    };

    Kind kind = Kind::Text;
    int value = 0;
    int ms = 0;
    bool realtime = false;  // acted on at once, also while offline
    std::string text;
    int height = 0;
    // Barcode data as sent; image dots as rows of (value + 7) / 8 bytes, top row first,
    // the leftmost dot in the high bit, 1 = black.
    std::string data;

    bool operator==(const EscPosEvent& other) const {
        return kind == other.kind && value == other.value && ms == other.ms &&
               realtime == other.realtime && text == other.text && height == other.height &&
               data == other.data;
    }
    bool operator!=(const EscPosEvent& other) const { return !(*this == other); }

    static EscPosEvent MakeText(std::string characters) {
        return {Kind::Text, 0, 0, false, std::move(characters), 0, {}};
    }
    static EscPosEvent MakeFeed(int lines) { return {Kind::Feed, lines, 0, false, {}, 0, {}}; }
    static EscPosEvent MakePulse(int pin, int ms, bool realtime) {
        return {Kind::Pulse, pin, ms, realtime, {}, 0, {}};
    }
    static EscPosEvent MakeRealtimeStatus(int n) { return {Kind::RealtimeStatus, n, 0, true, {}, 0, {}}; }
    static EscPosEvent Make(Kind kind, int value = 0) { return {kind, value, 0, false, {}, 0, {}}; }
    static EscPosEvent MakeBarcode(int symbology, std::string data) {
        return {Kind::Barcode, symbology, 0, false, {}, 0, std::move(data)};
    }
    static EscPosEvent MakeImage(const char* form, int width, int height, std::string rows) {
        return {Kind::Image, width, 0, false, form, height, std::move(rows)};
    }
    static EscPosEvent MakeIgnored(std::string what, bool realtime = false) {
        return {Kind::Ignored, 0, 0, realtime, std::move(what), 0, {}};
    }
};

const char* KindName(EscPosEvent::Kind kind);
std::ostream& operator<<(std::ostream& out, const EscPosEvent& event);

}  // namespace printersim
