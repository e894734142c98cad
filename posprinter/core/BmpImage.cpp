/*
 * Reads an uncompressed Windows bitmap from memory into grey levels, one byte per pixel with the
 * top row first. The image can then be scaled to a dot width by averaging and reduced to one bit
 * per dot, in that order. DecodeBmp checks every header field and offset against the buffer size
 * before reading a pixel.
 */
#include "BmpImage.h"

#include <algorithm>
#include <cstdint>

namespace posprinter {
namespace {

// Little-endian: the last byte is shifted in first, so bytes 36 00 00 00 read as 54.
std::uint32_t Le(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

std::uint8_t Luminance(unsigned r, unsigned g, unsigned b) {
    // The weights sum to 1000, so white (255,255,255) stays 255, and pure red gives 299*255/1000 =
    // 76.
    return static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b) / 1000);
}

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kRgb = 0, kBitfields = 3;

}  // namespace

BmpStatus DecodeBmp(const std::uint8_t* file, std::size_t size, GrayImage& out) {
    if (!file || size < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M') return BmpStatus::BadFormat;
    const std::uint8_t* info = file + kFileHeader;
    const std::uint32_t infoSize = Le(info, 4);
    if (infoSize < 40 || infoSize > size - kFileHeader) return BmpStatus::BadFormat;
    const auto width = static_cast<std::int32_t>(Le(info + 4, 4));
    const auto rawHeight = static_cast<std::int32_t>(Le(info + 8, 4));
    const std::uint32_t planes = Le(info + 12, 2), bits = Le(info + 14, 2), compression = Le(info + 16, 4);
    std::uint32_t colours = Le(info + 32, 4);
    // INT32_MIN is refused because negating it below would overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || planes != 1) return BmpStatus::BadFormat;
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    if (width > kMaxBmpSide || height > kMaxBmpSide) return BmpStatus::TooBig;

    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!paletted && bits != 24 && bits != 32) return BmpStatus::BadFormat;
    std::size_t paletteAt = kFileHeader + infoSize;
    if (compression == kBitfields && bits == 32) {
        // The masks follow a 40-byte header; only the usual byte order is read.
        if (infoSize < 52 && paletteAt + 12 > size) return BmpStatus::BadFormat;
        const std::uint8_t* masks = infoSize >= 52 ? info + 40 : file + paletteAt;
        // Only red 0xFF0000, green 0xFF00 and blue 0xFF are accepted, which is the byte layout the
        // plain 32-bit path reads.
        if (Le(masks, 4) != 0xFF0000 || Le(masks + 4, 4) != 0xFF00 || Le(masks + 8, 4) != 0xFF)
            return BmpStatus::BadFormat;
    } else if (compression != kRgb) {
        return BmpStatus::BadFormat;
    }

    std::vector<std::uint8_t> palette;  // grey level per colour index
    if (paletted) {
        const std::uint32_t most = 1u << bits;
        // A colour count of zero, or one beyond what the bit depth can index, means the full table
        // of 2^bits entries.
        if (colours == 0 || colours > most) colours = most;
        if (paletteAt + std::size_t{colours} * 4 > size) return BmpStatus::BadFormat;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::uint8_t* c = file + paletteAt + i * 4;
            palette.push_back(Luminance(c[2], c[1], c[0]));
        }
        palette.resize(most, 0);  // an index beyond the table reads as black
    }

    // Rows are padded to a multiple of four bytes. Width 3 at 24 bits is 72 bits, and (72+31)/32*4
    // = 12 bytes.
    const std::size_t stride = (std::size_t{static_cast<std::uint32_t>(width)} * bits + 31) / 32 * 4;
    const std::size_t pixelsAt = Le(file + 10, 4);
    // Comparing by division rather than multiplying stride by height avoids overflow. Stride is at
    // least 4, since width is positive.
    if (pixelsAt > size || (size - pixelsAt) / stride < static_cast<std::size_t>(height)) return BmpStatus::BadFormat;

    GrayImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::int32_t y = 0; y < height; ++y) {
        // Bottom-up files store the last image row first, so output row y reads file row
        // height-1-y.
        const std::uint8_t* row = file + pixelsAt + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::uint8_t* target = &image.pixels[static_cast<std::size_t>(y) * width];
        for (std::int32_t x = 0; x < width; ++x) {
            if (paletted) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                // Pixels run left to right from the high bit. At 4 bits, x=1 is bit 4 and shifts
                // by 8-4-4=0 to the low nibble; at 1 bit, x=0 shifts by 7.
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                target[x] = palette[index];
            } else {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
                target[x] = Luminance(p[2], p[1], p[0]);
            }
        }
    }
    out = std::move(image);
    return BmpStatus::Ok;
}

GrayImage ScaleToWidth(const GrayImage& image, int width) {
    // An image of the same width, or one with no width, comes back as a copy.
    if (width == image.width || image.width <= 0) return image;
    GrayImage scaled;
    scaled.width = width;
    scaled.height = std::max(1, static_cast<int>(static_cast<long long>(image.height) * width / image.width));
    scaled.pixels.resize(static_cast<std::size_t>(scaled.width) * scaled.height);
    for (int y = 0; y < scaled.height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * image.height / scaled.height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * image.height / scaled.height));
        for (int x = 0; x < scaled.width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * image.width / width);
            // Each output dot averages the source block [x0,x1) by [y0,y1), which is never less
            // than one pixel, so enlarging repeats pixels. Example: from 600 to 300 wide, x=5
            // averages columns 10 and 11; from 100 to 300 wide, x=5 takes column 1 alone.
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * image.width / width));
            unsigned long sum = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) sum += image.pixels[static_cast<std::size_t>(sy) * image.width + sx];
            scaled.pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(sum / (static_cast<unsigned long>(y1 - y0) * (x1 - x0)));
        }
    }
    return scaled;
}

MonoImage Threshold(const GrayImage& image) {
    MonoImage mono;
    mono.width = image.width;
    mono.height = image.height;
    // Rows round up to whole bytes, so width 10 takes 2. The unused low bits stay 0, which is
    // white.
    mono.bytesPerRow = (image.width + 7) / 8;
    mono.bits.assign(static_cast<std::size_t>(mono.bytesPerRow) * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128)
                mono.bits[static_cast<std::size_t>(y) * mono.bytesPerRow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return mono;
}

}  // namespace posprinter
