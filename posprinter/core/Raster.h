#pragma once
// A bitmap as the printer gets it: raster bands of GS v 0, each band one port call, within the
// station's width and placed by ESC a or by white dots at the left.
#include <string>

#include "BmpImage.h"
#include "Bytes.h"

namespace posprinter {

constexpr int kBandRows = 128;  // rows per GS v 0: bounds one port call to a few kilobytes
constexpr int kMaxBitmapRows = 4096;  // a longer bitmap is refused as too big

struct PreparedBitmap {
    long result = 0;            // OPOS result code
    long extended = 0;          // ResultCodeExtended with OPOS_E_EXTENDED
    PortCalls bands;
};

// A .bmp file's bytes for a station `stationWidth` dots wide. width: PTR_BM_ASIS keeps the
// image's width, a positive number scales to it; either is narrowed to the station. alignment:
// PTR_BM_LEFT/CENTER/RIGHT, or a distance in dots from the left edge.
PreparedBitmap PrepareBitmap(const std::string& file, long width, long alignment, int stationWidth);

// The bands of an image, ESC a `justification` ahead of the first and ESC a 0 after the last.
PortCalls RasterBands(const MonoImage& image, std::uint8_t justification);

}  // namespace posprinter
