// The receipt since the last cut as a picture: its size, the bars of a barcode, the dots of
// an image, the text drawn by GDI, and the 1-bit BMP it is written as.
#include <windows.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "Code128.h"
#include "PrinterModel.h"
#include "ReceiptPicture.h"

namespace printersim {
namespace {

// A line of text, a CODE39 barcode 40 dots high of 2-dot modules with its text below (drawn
// as the pattern of its bytes), and a 16 x 2 raster image whose corner dots are set; a cut.
const Bytes kReceipt = Text("Total 9.99\n") + Bytes{0x1D, 'h', 40, 0x1D, 'w', 2, 0x1D, 'H', 2} +
                       Bytes{0x1D, 'k', 69, 3, '{', 'B', '1'} +
                       Bytes{0x1D, 'v', '0', 0, 2, 0, 2, 0, 0x80, 0x00, 0x00, 0x01};
constexpr int kBarsTop = 2 * kLineDots;  // under the text line and the barcode's caption
constexpr int kImageTop = kBarsTop + 40 + kLineDots;

Receipt CutReceipt() {
    PrinterModel model;
    const Bytes bytes = kReceipt + Bytes{0x1D, 'V', 0};
    Effects effects = model.Receive(bytes.data(), bytes.size());
    EXPECT_TRUE(model.CurrentReceipt().empty()) << "the cut starts a new receipt";
    EXPECT_EQ(effects.receipts.size(), 1u);
    return effects.receipts.empty() ? Receipt{} : effects.receipts[0];
}

int BlackIn(const Picture& picture, int top, int bottom) {
    int black = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.width; ++x) black += picture.Black(x, y);
    }
    return black;
}

TEST(ReceiptPicture, LaysOutTextBarsAndDots) {
    const Receipt receipt = CutReceipt();
    ASSERT_EQ(receipt.size(), 3u);
    const Picture picture = DrawReceipt(receipt);
    EXPECT_EQ(picture.width, 576);
    EXPECT_EQ(picture.height, kImageTop + 2);

    EXPECT_GT(BlackIn(picture, 0, kLineDots), 50) << "the text line shows (GDI text in a DIB section)";
    EXPECT_GT(BlackIn(picture, kLineDots, kBarsTop), 50) << "the caption shows";
    // After the quiet zone, guard 11010 in 2-dot modules, from the top of the bars to their bottom.
    const int quiet = kQuietModules * 2;
    for (int y : {kBarsTop, kBarsTop + 39}) {
        EXPECT_FALSE(picture.Black(quiet - 1, y)) << "quiet zone at row " << y;
        EXPECT_TRUE(picture.Black(quiet, y) && picture.Black(quiet + 3, y) && picture.Black(quiet + 6, y))
            << "bar at row " << y;
        EXPECT_FALSE(picture.Black(quiet + 4, y) || picture.Black(quiet + 8, y)) << "space at row " << y;
    }
    // '{' = 0x7B after the guard: a dark module, then bits 01111011.
    const int first = quiet + 5 * 2;
    EXPECT_TRUE(picture.Black(first, kBarsTop + 20));
    EXPECT_FALSE(picture.Black(first + 2, kBarsTop + 20)) << "the high bit of '{' is 0";
    EXPECT_TRUE(picture.Black(first + 4, kBarsTop + 20));
    EXPECT_FALSE(picture.Black(quiet, kBarsTop + 40)) << "the bars end at their height";
    EXPECT_GT(BlackIn(picture, kBarsTop + 40, kImageTop), 20) << "the human-readable text below";

    EXPECT_TRUE(picture.Black(0, kImageTop));
    EXPECT_FALSE(picture.Black(1, kImageTop));
    EXPECT_TRUE(picture.Black(15, kImageTop + 1));
    EXPECT_FALSE(picture.Black(14, kImageTop + 1));
}

TEST(ReceiptPicture, Code128GetsItsOwnBars) {
    PrinterModel model;
    const Bytes bytes = {0x1D, 'h', 10, 0x1D, 'w', 1, 0x1D, 'k', 73, 3, '{', 'B', '1'};
    (void)model.Receive(bytes.data(), bytes.size());
    ASSERT_EQ(model.CurrentReceipt().size(), 1u);
    EXPECT_EQ(BarcodeCaption(model.CurrentReceipt()[0]), "[CODE128]");
    const Picture picture = DrawReceipt(model.CurrentReceipt());
    const std::string modules = Code128Modules("{B1");
    std::string drawn;
    for (size_t x = 0; x < modules.size(); ++x) drawn += picture.Black(kQuietModules + int(x), kLineDots + 5) ? '1' : '0';
    EXPECT_EQ(drawn, modules);
    EXPECT_FALSE(picture.Black(kQuietModules - 1, kLineDots + 5));
}

// Start, data, check character and stop of a few symbols.
struct Code128Case {
    const char* name;
    std::string data;
    std::string modules;  // empty: the data breaks the rules
};

std::ostream& operator<<(std::ostream& out, const Code128Case& c) { return out << c.name; }

class Code128 : public ::testing::TestWithParam<Code128Case> {};

TEST_P(Code128, EncodesAsTheSymbol) { EXPECT_EQ(Code128Modules(GetParam().data), GetParam().modules); }

INSTANTIATE_TEST_SUITE_P(
    Symbols, Code128,
    ::testing::Values(
        // Start B, '1' (17), check 18, stop.
        Code128Case{"SetB", "{B1", "11010010000" "10011100110" "11001110010" "1100011101011"},
        // Start C, 12, code A (101), '8' (24), check (105 + 12 + 2 * 101 + 3 * 24) % 103 = 82, stop.
        Code128Case{"SetCThenA", "{C{A8",
                    "11010011100" "10110011100" "11101011110" "11101001100" "10010011110" "1100011101011"},
        // Start A, shift (98), 'b' in set B (66), check 24, stop.
        Code128Case{"ShiftFromA", "{A{Sb", "11010000100" "11110100010" "10010000110" "11101001100" "1100011101011"},
        // "{{" is a '{' (91 in set B), check 92.
        Code128Case{"LiteralBrace", "{B{{", "11010010000" "11110110110" "10101111000" "1100011101011"},
        Code128Case{"NoSelector", "AB12", ""},
        Code128Case{"UnknownSelector", "{D12", ""},
        Code128Case{"SetCAbove99", "{Cd", ""},
        Code128Case{"LowercaseInSetA", "{Aa", ""},
        Code128Case{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiptPicture, EmptyReceiptIsOneBlankLine) {
    const Picture picture = DrawReceipt({});
    EXPECT_EQ(picture.width, 576);
    EXPECT_EQ(picture.height, kLineDots);
    EXPECT_EQ(BlackIn(picture, 0, kLineDots), 0);
}

TEST(ReceiptPicture, ImagesAreCutAtThePaperEdge) {
    PrinterModel model;
    const Bytes wide = Bytes{0x1D, 'v', '0', 0, 80, 0, 1, 0} + Bytes(80, 0xFF);  // 640 dots
    (void)model.Receive(wide.data(), wide.size());
    const Picture picture = DrawReceipt(model.CurrentReceipt());
    EXPECT_EQ(picture.width, 576);
    EXPECT_EQ(BlackIn(picture, 0, 1), 576);
}

TEST(ReceiptPicture, EndsAtItsLongestLength) {
    PrinterModel model;
    const Bytes tall = Bytes{0x1D, 'v', '0', 0, 1, 0, 0x40, 0x9C} + Bytes(40000, 0x80);  // 8 x 40000 dots
    const Bytes bytes = tall + Text("after\n");
    (void)model.Receive(bytes.data(), bytes.size());
    const Picture picture = DrawReceipt(model.CurrentReceipt());
    EXPECT_EQ(picture.height, kMaxPictureDots);
    EXPECT_TRUE(picture.Black(0, kMaxPictureDots - 1));
}

TEST(ReceiptPicture, IsWrittenAsA1BitBmp) {
    const Picture picture = DrawReceipt(CutReceipt());
    char dir[MAX_PATH], path[MAX_PATH];
    ASSERT_NE(::GetTempPathA(MAX_PATH, dir), 0u);
    ASSERT_NE(::GetTempFileNameA(dir, "rcp", 0, path), 0u);
    ASSERT_EQ(WriteBmp(path, picture), 0u);
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ::DeleteFileA(path);

    const size_t headers = 14 + 40 + 8, rowBytes = 576 / 8;
    ASSERT_EQ(file.size(), headers + rowBytes * picture.height);
    EXPECT_EQ(file.substr(0, 2), "BM");
    const auto at = [&file](size_t offset) { return static_cast<uint8_t>(file[offset]); };
    EXPECT_EQ(at(18) | at(19) << 8, 576);
    EXPECT_EQ(at(22) | at(23) << 8, picture.height);
    EXPECT_EQ(at(28), 1) << "bits per dot";
    // Rows go bottom up: the image's last row comes first, its first row second.
    EXPECT_EQ(at(headers + 1), 0x01) << "dot 15 of the image's last row";
    EXPECT_EQ(at(headers), 0x00);
    EXPECT_EQ(at(headers + rowBytes), 0x80) << "dot 0 of the image's first row";
}

TEST(ReceiptPicture, UnwritablePathGivesTheError) {
    EXPECT_EQ(WriteBmp("Z:\\no\\such\\folder\\r.bmp", DrawReceipt({})), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace printersim
