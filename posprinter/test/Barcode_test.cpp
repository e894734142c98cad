// PrintBarCode's request as ESC/POS bytes, and the requests the printer cannot print.
#include <gtest/gtest.h>

#include "Barcode.h"
#include "OposPosPrinter.h"

namespace posprinter {
namespace {

using namespace std::string_literals;

using namespace opos;

// Copies the string byte by byte, so a literal built with the s suffix keeps its embedded zero
// bytes, such as the closing ESC a 0.
Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The encoder takes this layout as it is: height 83 dots, module width 2, centred, text below.
// Each test changes only the fields it checks.
BarcodeRequest Request(std::string data, long symbology) {
    return {std::move(data), false, symbology, 83, 2, PTR_BC_CENTER, PTR_BC_TEXT_BELOW};
}

TEST(Barcode, TheTestersCode128SymbolValuesInOneCommandSet) {
    BarcodeRequest request = Request("\x69\x0c\x22\x65\x18"s, PTR_BCS_Code128);
    request.symbolValues = true;
    Bytes bytes;
    ASSERT_EQ(EncodeBarcode(request, bytes), OPOS_SUCCESS);
    // ESC a 1 centres, then come GS h 0x53 (83), GS w 2 and GS H 2 for text below. One GS k with m
    // 73 and length 7 carries all five values, and ESC a 0 returns to the left.
    EXPECT_EQ(bytes, Of("\x1b" "a\x01" "\x1dh\x53" "\x1dw\x02" "\x1dH\x02" "\x1dkI\x07{C\x0c\x22{A8"
                                    "\x1b" "a\x00"s));
}

// The sent field is given only where the encoder rewrites the data: AB{1 goes out as {BAB{{1, with
// the brace doubled after a set B start.
struct SymbologyCase {
    long symbology;
    const char* data;
    int m;              // 0: refused
    const char* sent;   // the data as GS k carries it, when not the data itself
};

TEST(Barcode, SymbologiesAndTheirData) {
    const SymbologyCase cases[] = {
        {PTR_BCS_UPCA, "01234567890", 65, nullptr},
        {PTR_BCS_UPCA, "012345678905", 65, nullptr},
        {PTR_BCS_UPCA, "0123456789", 0, nullptr},       // too short
        {PTR_BCS_UPCA, "0123456789a", 0, nullptr},      // not a digit
        {PTR_BCS_UPCE, "0123456", 66, nullptr},
        {PTR_BCS_UPCE, "01234", 0, nullptr},
        {PTR_BCS_EAN13, "400638133393", 67, nullptr},
        {PTR_BCS_EAN13, "40063813339X", 0, nullptr},
        {PTR_BCS_EAN8, "9638507", 68, nullptr},
        {PTR_BCS_EAN8, "963850712", 0, nullptr},
        {PTR_BCS_Code128, "AB{1", 73, "{BAB{{1"},        // plain text in set B
        {PTR_BCS_Code128, "{C\x0c", 73, nullptr},        // already in GS k's form
        {PTR_BCS_EAN128, "{C\x0c", 73, "{C{1\x0c"},      // FNC1 after the start
        {PTR_BCS_Code128, "", 0, nullptr},
        {PTR_BCS_Codabar, "A123A", 0, nullptr},           // not supported
        {999, "1", 0, nullptr},
    };
    for (const SymbologyCase& c : cases) {
        // The buffer is seeded with one byte so the test can show that a refused request leaves it
        // untouched, not merely empty.
        Bytes bytes{0xEE};
        const long rc = EncodeBarcode(Request(c.data, c.symbology), bytes);
        if (c.m == 0) {
            EXPECT_EQ(rc, OPOS_E_ILLEGAL) << c.symbology << " " << c.data;
            EXPECT_EQ(bytes, Bytes{0xEE}) << "nothing for a refused request";
            continue;
        }
        ASSERT_EQ(rc, OPOS_SUCCESS) << c.symbology << " " << c.data;
        const std::string sent = c.sent ? c.sent : c.data;
        // The command is searched for anywhere in the output, so the layout commands around it
        // need not be spelled out; the length byte is the size of the data sent.
        Bytes command = {0x1D, 'k', static_cast<std::uint8_t>(c.m), static_cast<std::uint8_t>(sent.size())};
        Append(command, sent);
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), command.begin(), command.end()), bytes.end())
            << c.symbology << " " << c.data;
    }
}

struct LayoutCase {
    long height, width, alignment, textPosition;
    long rc;
    std::uint8_t h = 0, w = 0, hri = 0, a = 0;
};

TEST(Barcode, HeightWidthTextAndAlignment) {
    // A height of 300 becomes 255, and widths 1 and 9 become 2 and 6. Alignment 20 is a dot
    // position and goes out as left, while zero sizes and a negative alignment or text position
    // are refused.
    const LayoutCase cases[] = {
        {63, 2, PTR_BC_CENTER, PTR_BC_TEXT_BELOW, OPOS_SUCCESS, 63, 2, 2, 1},
        {300, 1, PTR_BC_LEFT, PTR_BC_TEXT_ABOVE, OPOS_SUCCESS, 255, 2, 1, 0},  // clamped into range
        {1, 9, PTR_BC_RIGHT, PTR_BC_TEXT_NONE, OPOS_SUCCESS, 1, 6, 0, 2},
        {50, 3, 20, PTR_BC_TEXT_NONE, OPOS_SUCCESS, 50, 3, 0, 0},                 // a position: at the left
        {0, 2, PTR_BC_CENTER, PTR_BC_TEXT_BELOW, OPOS_E_ILLEGAL},
        {50, 0, PTR_BC_CENTER, PTR_BC_TEXT_BELOW, OPOS_E_ILLEGAL},
        {50, 2, -5, PTR_BC_TEXT_BELOW, OPOS_E_ILLEGAL},
        {50, 2, PTR_BC_CENTER, -14, OPOS_E_ILLEGAL},
    };
    for (const LayoutCase& c : cases) {
        BarcodeRequest request = Request("01234567890", PTR_BCS_UPCA);
        request.height = c.height, request.width = c.width;
        request.alignment = c.alignment, request.textPosition = c.textPosition;
        Bytes bytes;
        ASSERT_EQ(EncodeBarcode(request, bytes), c.rc) << c.height << "/" << c.width;
        if (c.rc != OPOS_SUCCESS) continue;
        // The head is 12 bytes in this order: ESC a alignment, GS h height, GS w width, GS H text
        // position.
        const Bytes head = {0x1B, 'a', c.a, 0x1D, 'h', c.h, 0x1D, 'w', c.w, 0x1D, 'H', c.hri};
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), head) << c.height << "/" << c.width;
    }
}

}  // namespace
}  // namespace posprinter
