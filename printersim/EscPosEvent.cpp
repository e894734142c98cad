/*
 * Names event kinds and prints an event for logs and tests, showing the kind and value plus only
 * those fields that differ from their zero or empty defaults.
 */
#include "EscPosEvent.h"

namespace printersim {

const char* KindName(EscPosEvent::Kind kind) {
    using Kind = EscPosEvent::Kind;
    switch (kind) {
    case Kind::Text: return "Text";
    case Kind::Feed: return "Feed";
    case Kind::Pulse: return "Pulse";
    case Kind::RealtimeStatus: return "RealtimeStatus";
    case Kind::DrawerSense: return "DrawerSense";
    case Kind::PaperStatus: return "PaperStatus";
    case Kind::PrinterId: return "PrinterId";
    case Kind::Initialize: return "Initialize";
    case Kind::Cut: return "Cut";
    case Kind::Barcode: return "Barcode";
    case Kind::BarcodeHeight: return "BarcodeHeight";
    case Kind::BarcodeWidth: return "BarcodeWidth";
    case Kind::BarcodeHri: return "BarcodeHri";
    case Kind::Image: return "Image";
    case Kind::CodeTable: return "CodeTable";
    case Kind::Ignored: return "Ignored";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "?";
}

std::ostream& operator<<(std::ostream& out, const EscPosEvent& event) {
    // The value is always printed, even 0; for example, a pin-2 pulse of 50 ms prints "Pulse(2, 50
    // ms)".
    out << KindName(event.kind) << "(" << event.value;
    if (event.ms) out << ", " << event.ms << " ms";
    if (event.realtime) out << ", realtime";
    if (!event.text.empty()) out << ", \"" << event.text << "\"";
    if (event.height) out << ", height " << event.height;
    // Data is shown as a byte count only, since image data is dot bits rather than text.
    if (!event.data.empty()) out << ", " << event.data.size() << " data bytes";
    return out << ")";
}

}  // namespace printersim
