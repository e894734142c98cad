#pragma once
// A receipt as the paper would show it: 80 mm paper, 576 dots across at 203 dpi. Text in
// 12 x 24 dot cells on 30-dot lines, drawn by GDI into a DIB section; barcodes as bars of
// their module width and height; pictures dot for dot (cut at the paper's edge).
//
// Code 128 gets its real bars (Code128.h) under the caption "[CODE128]". The other
// symbologies, and Code 128 data that breaks its rules, are not drawn as their own: each
// data byte is a dark module, its eight bits (high bit first, 1 dark) and a light module,
// between guards "11010" and "01011", under a caption that says so, so no one mistakes the
// picture for a scannable code. Bars start after a quiet zone of kQuietModules modules.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Receipt.h"

namespace printersim {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> dots;  // width x height, top row first, 1 = black

    bool Black(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<size_t>(y) * width + x] != 0;
    }
};

constexpr int kPaperDots = 576;
constexpr int kLineDots = 30;  // one text line
constexpr int kTextDots = 24;  // the character cell's height
constexpr int kQuietModules = 10;
// About 4 m of paper: a longer receipt's picture ends there, so a host cannot make one
// picture take gigabytes.
constexpr int kMaxPictureDots = 32768;

// The caption over a barcode's bars.
std::string BarcodeCaption(const ReceiptItem& barcode);

// Lays out the whole receipt. The picture is at least one line and at most kMaxPictureDots
// high; what lies beyond is not drawn.
Picture DrawReceipt(const Receipt& receipt);

// Writes a 1-bit BMP (white 0, black 1). 0, or the Win32 error.
[[nodiscard]] DWORD WriteBmp(const std::string& path, const Picture& picture) noexcept;

}  // namespace printersim
