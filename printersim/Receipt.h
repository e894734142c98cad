#pragma once
// What was printed since the last cut, item by item, and the journal lines of barcodes and
// pictures. The journal format is read by tests and tools: keep it stable (README.md).
#include <string>
#include <vector>

namespace printersim {

struct ReceiptItem {
    enum class Kind { Text, Barcode, Image };
    Kind kind = Kind::Text;
    // Text: the line in UTF-8. Barcode: its data as sent. Image: rows of (width + 7) / 8
    // bytes, top row first, the leftmost dot in the high bit, 1 = black.
    std::string bytes;
    int width = 0;      // Barcode: module width in dots; Image: width in dots
    int height = 0;     // Barcode: bar height in dots; Image: height in dots
    int symbology = 0;  // Barcode: 0 UPC-A to 8 CODE128
    int hri = 0;        // Barcode: human-readable text 0 none, 1 above, 2 below, 3 both
    std::string form;   // Image: "raster" (GS v 0) or "column" (ESC *)
};

using Receipt = std::vector<ReceiptItem>;

// "UPC-A", "UPC-E", "EAN13", "EAN8", "CODE39", "ITF", "CODABAR", "CODE93", "CODE128".
const char* SymbologyName(int symbology);
// "none", "above", "below", "both".
const char* HriName(int hri);
// Printable ASCII as is, every other byte and the backslash as \xNN (lower-case hex).
std::string EscapedData(const std::string& data);
// "barcode CODE128 h=63 w=2 hri=below {Bdata" or "image raster 384x120".
std::string JournalLine(const ReceiptItem& item);

}  // namespace printersim
