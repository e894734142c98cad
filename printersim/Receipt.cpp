/*
 * Names barcode symbology and HRI codes, escapes data bytes, and formats one receipt item as a
 * journal line. JournalLine picks the format by kind: barcodes and pictures get a described line
 * built from SymbologyName, HriName and EscapedData, while text items return their stored line
 * unchanged.
 */
#include "Receipt.h"

#include <cstdio>
#include <iterator>

namespace printersim {
namespace {

// By m of GS k: function A counts from 0, function B from 65.
const char* const kSymbologies[] = {"UPC-A",   "UPC-E",  "EAN13",  "EAN8",   "CODE39",
                                    "ITF",     "CODABAR", "CODE93", "CODE128"};
const char* const kHri[] = {"none", "above", "below", "both"};

}  // namespace

const char* SymbologyName(int symbology) {
    // Any number outside the table, negative ones included, gives "?" instead of reading past it;
    // e.g. 9 gives "?".
    return symbology >= 0 && symbology < static_cast<int>(std::size(kSymbologies)) ? kSymbologies[symbology] : "?";
}

const char* HriName(int hri) { return hri >= 0 && hri < static_cast<int>(std::size(kHri)) ? kHri[hri] : "?"; }

std::string EscapedData(const std::string& data) {
    std::string text;
    for (char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a backslash in the output always starts an escape:
        // "a\b" becomes "a\x5cb".
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text.push_back(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return text;
}

std::string JournalLine(const ReceiptItem& item) {
    switch (item.kind) {
    case ReceiptItem::Kind::Barcode: {
        std::string line = std::string("barcode ") + SymbologyName(item.symbology) +
                           " h=" + std::to_string(item.height) + " w=" + std::to_string(item.width) +
                           " hri=" + HriName(item.hri);
        if (!item.bytes.empty()) line += " " + EscapedData(item.bytes);
        return line;
    }
    case ReceiptItem::Kind::Image:
        return "image " + item.form + " " + std::to_string(item.width) + "x" + std::to_string(item.height);
    case ReceiptItem::Kind::Text:
        break;
    }
    return item.bytes;
}

}  // namespace printersim
