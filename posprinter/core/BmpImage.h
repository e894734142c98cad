#pragma once
// Windows .bmp files to what a receipt printer prints: grey levels, scaled to a width, then one
// bit per dot (luminance below 128 is black).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace posprinter {

struct GrayImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // top row first, 0 black .. 255 white
};

struct MonoImage {
    int width = 0, height = 0;
    int bytesPerRow = 0;
    std::vector<std::uint8_t> bits;  // top row first, leftmost dot in the high bit, 1 black
};

enum class BmpStatus { Ok, BadFormat, TooBig };

// Largest side a file may declare; a bigger one is refused before anything is allocated.
constexpr int kMaxBmpSide = 8192;

// Uncompressed 1, 4, 8, 24 and 32 bit files (32 bit also with the usual BI_BITFIELDS masks),
// bottom-up or top-down; the alpha channel is ignored.
BmpStatus DecodeBmp(const std::uint8_t* file, std::size_t size, GrayImage& out);

// The image at `width` dots, the height in proportion (at least 1); each dot the mean of the
// pixels it covers.
GrayImage ScaleToWidth(const GrayImage& image, int width);

MonoImage Threshold(const GrayImage& image);

}  // namespace posprinter
