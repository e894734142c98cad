/*
 * Turns a PrintBarCode request into one ESC/POS byte block. The alignment and text position are
 * mapped to ESC a and GS H values, and the data is checked against the symbology and given its GS
 * k m value. EncodeBarcode then joins these with the height and module width. Code 128 data is
 * first brought into the code-set form that m=73 reads, either from symbol values or from plain
 * text.
 */
#include "Barcode.h"

#include <algorithm>
#include <optional>

#include "Code128.h"
#include "OposPosPrinter.h"

namespace posprinter {
namespace {

using namespace opos;

// True only for data that is not empty and is made up wholly of the allowed characters, so empty
// data fails every symbology that uses this check.
bool AllOf(const std::string& data, const char* allowed) {
    return !data.empty() && data.find_first_not_of(allowed) == std::string::npos;
}
constexpr char kDigits[] = "0123456789";

bool LengthIn(const std::string& data, std::initializer_list<size_t> lengths) {
    return std::find(lengths.begin(), lengths.end(), data.size()) != lengths.end();
}

// Code 128 data as GS k m=73 wants it. Plain text goes in code set B ("{" doubled), unless it
// already names its code set; EAN-128 gets FNC1 after its start.
std::optional<std::string> Code128Data(const BarcodeRequest& request) {
    std::string data;
    if (request.symbolValues) {
        auto converted = Code128FromSymbols(request.data);
        if (!converted) return std::nullopt;
        data = *converted;
    } else if (request.data.size() >= 2 && request.data[0] == '{' && request.data[1] != '{') {
        data = request.data;
    } else {
        if (request.data.empty()) return std::nullopt;
        data = "{B";
        for (char c : request.data) {
            // Set B takes only printable ASCII 32..126, and any other character refuses the whole
            // request. Example: "AB{C" becomes "{BAB{{C".
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return std::nullopt;
            data.push_back(c);
            if (c == '{') data.push_back('{');
        }
    }
    // EAN-128 needs FNC1 right after the code set choice, so "{BAB" becomes "{B{1AB". Data that
    // already has "{1" there is left as it is.
    if (request.symbology == PTR_BCS_EAN128 && data.compare(2, 2, "{1") != 0) data.insert(2, "{1");
    return data;
}

// m of GS k's length-prefixed form and the data, when the symbology and data fit.
std::optional<std::pair<std::uint8_t, std::string>> Symbol(const BarcodeRequest& r) {
    const std::string& d = r.data;
    switch (r.symbology) {
    case PTR_BCS_UPCA:
        if (AllOf(d, kDigits) && LengthIn(d, {11, 12})) return std::make_pair(65, d);
        return std::nullopt;
    case PTR_BCS_UPCE:
        if (AllOf(d, kDigits) && LengthIn(d, {6, 7, 8, 11, 12})) return std::make_pair(66, d);
        return std::nullopt;
    case PTR_BCS_EAN13:
        if (AllOf(d, kDigits) && LengthIn(d, {12, 13})) return std::make_pair(67, d);
        return std::nullopt;
    case PTR_BCS_EAN8:
        if (AllOf(d, kDigits) && LengthIn(d, {7, 8})) return std::make_pair(68, d);
        return std::nullopt;
    case PTR_BCS_Code39:
        if (AllOf(d, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./")) return std::make_pair(69, d);
        return std::nullopt;
    case PTR_BCS_ITF:
        // Interleaved 2 of 5 codes its digits in pairs, so an odd count is refused.
        if (AllOf(d, kDigits) && d.size() % 2 == 0) return std::make_pair(70, d);
        return std::nullopt;
    case PTR_BCS_Code128:
    case PTR_BCS_EAN128:
        if (auto data = Code128Data(r)) return std::make_pair(73, *data);
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<std::uint8_t> Justification(long alignment) {
    switch (alignment) {
    case PTR_BC_LEFT: return 0;
    case PTR_BC_CENTER: return 1;
    case PTR_BC_RIGHT: return 2;
    // Any other value of zero or more is a dot position; it is accepted but printed at the left.
    // Any other negative value is refused.
    default: return alignment >= 0 ? std::optional<std::uint8_t>(0) : std::nullopt;
    }
}

std::optional<std::uint8_t> HriPosition(long textPosition) {
    switch (textPosition) {
    case PTR_BC_TEXT_NONE: return 0;
    case PTR_BC_TEXT_ABOVE: return 1;
    case PTR_BC_TEXT_BELOW: return 2;
    default: return std::nullopt;
    }
}

}  // namespace

long EncodeBarcode(const BarcodeRequest& request, Bytes& out) {
    const auto justification = Justification(request.alignment);
    const auto hri = HriPosition(request.textPosition);
    if (!justification || !hri || request.height < 1 || request.width < 1) return OPOS_E_ILLEGAL;
    const auto symbol = Symbol(request);
    // GS k carries the data length in a single byte, so data over 255 bytes cannot be sent.
    if (!symbol || symbol->second.size() > 255) return OPOS_E_ILLEGAL;

    const auto height = static_cast<std::uint8_t>(std::min(request.height, 255L));
    // Example: width 1 becomes 2 and width 9 becomes 6; height 300 becomes 255.
    const auto width = static_cast<std::uint8_t>(std::clamp(request.width, 2L, 6L));
    Bytes bytes;
    Append(bytes, {0x1B, 'a', *justification, 0x1D, 'h', height, 0x1D, 'w', width, 0x1D, 'H', *hri});
    Append(bytes, {0x1D, 'k', symbol->first, static_cast<std::uint8_t>(symbol->second.size())});
    Append(bytes, symbol->second);
    // Alignment goes back to left so that later text is not printed centred or right.
    Append(bytes, {0x1B, 'a', 0});
    // out is assigned only here, so any refusal above leaves it untouched.
    out = std::move(bytes);
    return OPOS_SUCCESS;
}

}  // namespace posprinter
