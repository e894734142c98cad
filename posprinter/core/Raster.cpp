/*
 * Turns a .bmp file into the port calls of a printed bitmap. PrepareBitmap checks the arguments,
 * decodes the image and scales it to the station. It places the image by ESC a or by a white
 * indent, thresholds it, and passes it to RasterBands, which slices it into GS v 0 bands. Each
 * failure comes back as result and extended codes with no bands.
 */
#include "Raster.h"

#include <algorithm>

#include "OposPosPrinter.h"

namespace posprinter {
namespace {

using namespace opos;

// White dots ahead of every row, for a bitmap placed at a distance from the left edge.
GrayImage Indent(const GrayImage& image, int dots) {
    GrayImage indented;
    indented.width = image.width + dots;
    indented.height = image.height;
    // 255 is white, so the added left margin prints nothing.
    indented.pixels.assign(static_cast<std::size_t>(indented.width) * image.height, 255);
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[static_cast<std::size_t>(y) * image.width], image.width,
                    &indented.pixels[static_cast<std::size_t>(y) * indented.width + dots]);
    return indented;
}

PreparedBitmap Failed(long result, long extended = 0) { return {result, extended, {}}; }

}  // namespace

PortCalls RasterBands(const MonoImage& image, std::uint8_t justification) {
    PortCalls bands;
    for (int top = 0; top < image.height; top += kBandRows) {
        // Example: 300 rows give bands of 128, 128 and 44 rows.
        const int rows = std::min(kBandRows, image.height - top);
        Bytes band;
        if (top == 0) Append(band, {0x1B, 'a', justification});
        // GS v 0 in mode 0, then the width in bytes and the height in rows, each with its low byte
        // first.
        Append(band, {0x1D, 'v', '0', 0, static_cast<std::uint8_t>(image.bytesPerRow & 0xFF),
                      static_cast<std::uint8_t>(image.bytesPerRow >> 8), static_cast<std::uint8_t>(rows & 0xFF),
                      static_cast<std::uint8_t>(rows >> 8)});
        const auto first = image.bits.begin() + static_cast<std::ptrdiff_t>(top) * image.bytesPerRow;
        band.insert(band.end(), first, first + static_cast<std::ptrdiff_t>(rows) * image.bytesPerRow);
        bands.push_back(std::move(band));
    }
    // An image with no rows gives no bands and no ESC a at all.
    if (!bands.empty()) Append(bands.back(), {0x1B, 'a', 0});
    return bands;
}

PreparedBitmap PrepareBitmap(const std::string& file, long width, long alignment, int stationWidth) {
    if ((width != PTR_BM_ASIS && width < 1) || (alignment < 0 && alignment != PTR_BM_LEFT &&
                                                alignment != PTR_BM_CENTER && alignment != PTR_BM_RIGHT))
        return Failed(OPOS_E_ILLEGAL);
    GrayImage image;
    switch (DecodeBmp(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), image)) {
    case BmpStatus::Ok: break;
    case BmpStatus::BadFormat: return Failed(OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT);
    case BmpStatus::TooBig: return Failed(OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG);
    }
    const long wanted = width == PTR_BM_ASIS ? image.width : width;
    image = ScaleToWidth(image, static_cast<int>(std::min<long>(wanted, stationWidth)));
    // Height is checked after scaling, since scaling a narrow source up can multiply it.
    if (image.height > kMaxBitmapRows) return Failed(OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG);

    std::uint8_t justification = 0;
    switch (alignment) {
    case PTR_BM_LEFT: break;
    case PTR_BM_CENTER: justification = 1; break;
    case PTR_BM_RIGHT: justification = 2; break;
    default:
        // A dot position keeps justification 0, but the image must still fit once it is shifted
        // right.
        if (alignment + image.width > stationWidth) return Failed(OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG);
        image = Indent(image, static_cast<int>(alignment));
    }
    return {OPOS_SUCCESS, 0, RasterBands(Threshold(image), justification)};
}

}  // namespace posprinter
