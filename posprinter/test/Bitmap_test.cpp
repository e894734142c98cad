// Bitmap files to raster bands: every common depth and row order, refused files with their
// codes, and the fitting to the station.
#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "BmpImage.h"
#include "OposPosPrinter.h"
#include "Raster.h"

namespace posprinter {
namespace {

using namespace opos;
using testing::BmpPicture;
using testing::MakeBmp;

// The status is checked with EXPECT, so a wrong code is reported while the test goes on, and the
// image is returned whatever its state.
GrayImage Decode(const std::string& file, BmpStatus expected = BmpStatus::Ok) {
    GrayImage image;
    EXPECT_EQ(DecodeBmp(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), image), expected);
    return image;
}

// A 5 x 3 checkerboard: black where x + y is even.
std::uint8_t Checker(int x, int y) { return (x + y) % 2 == 0 ? 0 : 255; }

TEST(Bmp, EveryDepthAndRowOrderReadsTheSamePixels) {
    // Checker uses only black and white, which every palette here holds exactly, so all ten files
    // must decode to the same pixels with row 0 at the top.
    for (int bits : {1, 4, 8, 24, 32}) {
        for (bool topDown : {false, true}) {
            BmpPicture picture;
            picture.width = 5, picture.height = 3, picture.bits = bits, picture.topDown = topDown, picture.grey = Checker;
            const GrayImage image = Decode(MakeBmp(picture));
            ASSERT_EQ(image.width, 5) << bits << (topDown ? " top-down" : " bottom-up");
            ASSERT_EQ(image.height, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_EQ(image.pixels[y * 5 + x], Checker(x, y)) << bits << " at " << x << "," << y;
        }
    }
}

TEST(Bmp, RefusedFiles) {
    BmpPicture picture;
    picture.width = 4, picture.height = 4;
    const std::string good = MakeBmp(picture);
    struct Case {
        const char* what;
        std::string file;
        BmpStatus status;
    };
    // The edits hit fixed header offsets: the magic at 0, the pixel data offset at 10, the width
    // at 18, the bit count at 28 and the compression at 30.
    std::string noMagic = good;
    noMagic[0] = 'X';
    std::string rle = good;
    rle[30] = 1;  // BI_RLE8
    std::string sixteen = good;
    sixteen[28] = 16;
    std::string huge = good;
    huge[18] = 0x10, huge[19] = 0x27;  // 10000 dots wide
    // A 4 x 4 file at 24 bits has 12-byte rows and is 54 + 48 = 102 bytes long, so pixel data said
    // to start at 0xF0 lies past its end.
    std::string pixelsBeyond = good;
    pixelsBeyond[10] = static_cast<char>(0xF0);
    const Case cases[] = {
        {"empty", "", BmpStatus::BadFormat},
        {"text", "hello, this is not a picture at all, just words in a file", BmpStatus::BadFormat},
        {"no BM", noMagic, BmpStatus::BadFormat},
        {"truncated", good.substr(0, good.size() - 5), BmpStatus::BadFormat},
        {"compressed", rle, BmpStatus::BadFormat},
        {"16 bit", sixteen, BmpStatus::BadFormat},
        {"pixels past the end", pixelsBeyond, BmpStatus::BadFormat},
        {"too wide", huge, BmpStatus::TooBig},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decode(c.file, c.status);
    }
}

TEST(Bmp, ScalingAveragesAndThresholdSplitsAt128) {
    // Halving the width halves the height too, and each output pixel averages its 2 x 2 block.
    GrayImage image{4, 2, {0, 0, 255, 255, 0, 0, 255, 255}};
    const GrayImage half = ScaleToWidth(image, 2);
    EXPECT_EQ(half.width, 2);
    EXPECT_EQ(half.height, 1);
    EXPECT_EQ(half.pixels, (std::vector<std::uint8_t>{0, 255}));

    const GrayImage grey{10, 1, {0, 127, 128, 255, 127, 128, 0, 0, 255, 1}};
    // Levels below 128 become set bits, first pixel in the top bit, and each row is padded to
    // whole bytes: the first eight levels give 11001011, and the last two give 01 followed by six
    // zero bits.
    const MonoImage mono = Threshold(grey);
    EXPECT_EQ(mono.bytesPerRow, 2);
    EXPECT_EQ(mono.bits, (std::vector<std::uint8_t>{0b11001011, 0b01000000}));
}

TEST(Raster, WideBitmapsShrinkToTheStationAndComeInBands) {
    BmpPicture picture;
    picture.width = 1024, picture.height = 600, picture.bits = 1;
    picture.grey = [](int, int y) { return std::uint8_t(y < 300 ? 0 : 255); };
    // 1024 dots are halved to fit 512, so 600 rows become 300. These are cut into bands of at most
    // 128 rows, each row 512 / 8 = 64 bytes.
    const PreparedBitmap bitmap = PrepareBitmap(MakeBmp(picture), PTR_BM_ASIS, PTR_BM_CENTER, 512);
    ASSERT_EQ(bitmap.result, OPOS_SUCCESS);
    ASSERT_EQ(bitmap.bands.size(), 3u);  // 300 rows at half size: 128 + 128 + 44
    const Bytes& first = bitmap.bands[0];
    // The first band opens with ESC a 1 to centre, then GS v 0 in mode 0 with a width of 64 bytes
    // and 128 rows, each given as a low and a high byte.
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 11), (Bytes{0x1B, 'a', 1, 0x1D, 'v', '0', 0, 64, 0, 128, 0}));
    EXPECT_EQ(first.size(), 11u + 64 * 128);
    const Bytes& last = bitmap.bands[2];
    EXPECT_EQ(Bytes(last.begin(), last.begin() + 8), (Bytes{0x1D, 'v', '0', 0, 64, 0, 44, 0}));
    EXPECT_EQ(Bytes(last.end() - 3, last.end()), (Bytes{0x1B, 'a', 0}));
}

TEST(Raster, WidthsAlignmentsAndFailures) {
    BmpPicture picture;
    picture.width = 16, picture.height = 2;
    const std::string file = MakeBmp(picture);
    struct Case {
        long width, alignment;
        long result, extended;
        int bytesPerRow;
    };
    // Index 7 is the low byte of the row width. 16 dots give 2 bytes, 64 give 8, and 1000 is cut
    // to 512 for 64. A 16-dot offset makes 32 dots, or 4 bytes. An offset of 500 plus 16 dots
    // exceeds 512 and is refused as too big.
    const Case cases[] = {
        {PTR_BM_ASIS, PTR_BM_LEFT, OPOS_SUCCESS, 0, 2},
        {64, PTR_BM_RIGHT, OPOS_SUCCESS, 0, 8},
        {1000, PTR_BM_CENTER, OPOS_SUCCESS, 0, 64},  // narrowed to the station
        {PTR_BM_ASIS, 16, OPOS_SUCCESS, 0, 4},       // 16 white dots ahead
        {PTR_BM_ASIS, 500, OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG, 0},
        {0, PTR_BM_CENTER, OPOS_E_ILLEGAL, 0, 0},
        {PTR_BM_ASIS, -7, OPOS_E_ILLEGAL, 0, 0},
    };
    for (const Case& c : cases) {
        const PreparedBitmap bitmap = PrepareBitmap(file, c.width, c.alignment, 512);
        EXPECT_EQ(bitmap.result, c.result) << c.width << "/" << c.alignment;
        EXPECT_EQ(bitmap.extended, c.extended) << c.width << "/" << c.alignment;
        if (c.result == OPOS_SUCCESS) {
            ASSERT_FALSE(bitmap.bands.empty());
            const std::size_t at = 3 + 4;  // after ESC a n, GS v 0 m
            EXPECT_EQ(bitmap.bands[0][at], c.bytesPerRow) << c.width << "/" << c.alignment;
        }
    }
    // These two bytes hold the magic but no header.
    EXPECT_EQ(PrepareBitmap("BM", PTR_BM_ASIS, PTR_BM_CENTER, 512).extended, OPOS_EPTR_BADFORMAT);

    BmpPicture tall;
    tall.width = 8, tall.height = kMaxBitmapRows + 1;
    EXPECT_EQ(PrepareBitmap(MakeBmp(tall), PTR_BM_ASIS, PTR_BM_CENTER, 512).extended, OPOS_EPTR_TOOBIG);
}

}  // namespace
}  // namespace posprinter
