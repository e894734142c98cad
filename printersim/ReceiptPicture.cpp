/*
 * Lays a receipt out as a 576-dot-wide array of black and white dots and writes it as a 1-bit BMP.
 * DrawReceipt first sums the item heights to size the picture, then walks the items again with a
 * running top, painting text through TextPainter, bars through Modules and DrawBars, and pictures
 * bit by bit. Every dot goes through Fill or a bounds check, so nothing lands outside the array.
 * WriteBmp packs the dots into a padded, bottom-up file in memory before a single write.
 */
#include "ReceiptPicture.h"

#include <algorithm>

#include "Code128.h"
#include "unique_resource.h"

namespace printersim {
namespace {

constexpr char kStartGuard[] = "11010";
constexpr char kStopGuard[] = "01011";
constexpr int kCode128 = 8;

// Clips the rectangle on all four sides, so bars past the right edge or the last row are dropped;
// e.g. x=570 and width=10 fill only columns 570 to 575.
void Fill(Picture& picture, int x, int y, int width, int height) {
    const int right = std::min(x + width, picture.width), bottom = std::min(y + height, picture.height);
    for (int row = std::max(y, 0); row < bottom; ++row) {
        for (int column = std::max(x, 0); column < right; ++column) {
            picture.dots[static_cast<size_t>(row) * picture.width + column] = 1;
        }
    }
}

// Text lines through GDI: one line at a time into a DIB section, then copied dot by dot.
class TextPainter {
public:
    // Builds a top-down 32-bit 576 x 24 DIB section with the font selected into a memory DC. If
    // any step fails, ready_ stays false and Paint then draws nothing.
    TextPainter() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kPaperDots;
        info.bmiHeader.biHeight = -kTextDots;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_.reset(::CreateCompatibleDC(nullptr));
        if (!dc_) return;
        bitmap_.reset(::CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0));
        // 12 x 24 cells in a fixed-pitch face without smoothing, so every dot is black or white.
        font_.reset(::CreateFontW(kTextDots, kTextDots / 2, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                  FIXED_PITCH | FF_MODERN, L"Courier New"));
        if (!bitmap_ || !font_ || bits_ == nullptr) return;
        ::SelectObject(dc_.get(), bitmap_.get());
        ::SelectObject(dc_.get(), font_.get());
        ::SetTextColor(dc_.get(), RGB(0, 0, 0));
        ::SetBkMode(dc_.get(), TRANSPARENT);
        ready_ = true;
    }

    void Paint(const std::string& utf8, Picture& picture, int top) {
        if (!ready_ || utf8.empty()) return;
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        if (length <= 0) return;
        std::wstring wide(static_cast<size_t>(length), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
        // Each line starts from an all-white buffer, because with the transparent background mode
        // TextOutW only touches glyph pixels.
        std::fill(bits_, bits_ + kPaperDots * kTextDots, 0x00FFFFFFu);
        ::TextOutW(dc_.get(), 0, 0, wide.data(), length);
        ::GdiFlush();
        // Rows past the picture's bottom are skipped, and text wider than 576 dots is cut off by
        // the DIB's width.
        for (int y = 0; y < kTextDots && top + y < picture.height; ++y) {
            for (int x = 0; x < kPaperDots; ++x) {
                const uint32_t pixel = bits_[y * kPaperDots + x];
                // A pixel counts as black when its three channels sum below 384, an average under
                // half brightness; e.g. black sums to 0 and is set, white sums to 765 and is not.
                const int light = (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF);
                if (light < 3 * 128) picture.dots[static_cast<size_t>(top + y) * picture.width + x] = 1;
            }
        }
    }

private:
    unique_hgdiobj bitmap_;
    unique_hgdiobj font_;
    unique_hdc dc_;  // goes first, letting go of the bitmap and the font
    uint32_t* bits_ = nullptr;
    bool ready_ = false;
};

// HRI codes 1 and 3 put the data text above the bars, and 2 and 3 put it below; 0 or any other
// value puts it nowhere.
bool HriAbove(const ReceiptItem& item) { return item.hri == 1 || item.hri == 3; }
bool HriBelow(const ReceiptItem& item) { return item.hri == 2 || item.hri == 3; }

int ItemHeight(const ReceiptItem& item) {
    switch (item.kind) {
    case ReceiptItem::Kind::Barcode:
        // A barcode takes the caption line, one line for each HRI position and its bar height;
        // e.g. hri=2 with height 162 gives 30*2+162 = 222 dots.
        return kLineDots * (1 + HriAbove(item) + HriBelow(item)) + item.height;
    case ReceiptItem::Kind::Image:
        return item.height;
    case ReceiptItem::Kind::Text:
        break;
    }
    return kLineDots;
}

// The symbol's own modules for Code 128, else the pattern of the data bytes.
std::string Modules(const ReceiptItem& barcode) {
    // An empty result from Code128Modules means the data cannot be encoded, so it falls back to
    // the byte pattern; BarcodeCaption makes the same test, so the caption matches the bars.
    if (barcode.symbology == kCode128) {
        std::string modules = Code128Modules(barcode.bytes);
        if (!modules.empty()) return modules;
    }
    std::string modules = kStartGuard;
    // Each byte adds ten modules: a dark one, its eight bits with the high bit first, then a light
    // one; e.g. 'A' (0x41) gives 1 01000001 0.
    for (char c : barcode.bytes) {
        const auto byte = static_cast<uint8_t>(c);
        modules.push_back('1');
        for (int bit = 7; bit >= 0; --bit) modules.push_back(byte & (1 << bit) ? '1' : '0');
        modules.push_back('0');
    }
    return modules + kStopGuard;
}

void DrawBars(const ReceiptItem& barcode, Picture& picture, int top) {
    const std::string modules = Modules(barcode);
    for (size_t i = 0; i < modules.size(); ++i) {
        // Positions are counted in modules past the quiet zone and scaled by the module width;
        // e.g. width 3 puts module 0 at x=30. A width of 0 fills nothing.
        const int x = (kQuietModules + static_cast<int>(i)) * barcode.width;
        if (modules[i] == '1') Fill(picture, x, top, barcode.width, barcode.height);
    }
}

void DrawImage(const ReceiptItem& image, Picture& picture, int top) {
    // Each row takes (width+7)/8 bytes, so width 10 uses 2 bytes per row. x stops at the paper
    // width, and a byte index past the data counts as white.
    const int rowBytes = (image.width + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width && x < picture.width; ++x) {
            const size_t at = static_cast<size_t>(y) * rowBytes + x / 8;
            if (at < image.bytes.size() && (static_cast<uint8_t>(image.bytes[at]) & (0x80 >> (x % 8)))) {
                Fill(picture, x, top + y, 1, 1);
            }
        }
    }
}

}  // namespace

std::string BarcodeCaption(const ReceiptItem& barcode) {
    if (barcode.symbology == kCode128 && !Code128Modules(barcode.bytes).empty()) return "[CODE128]";
    return std::string("[") + SymbologyName(barcode.symbology) + ": bars drawn from the data bytes]";
}

Picture DrawReceipt(const Receipt& receipt) {
    Picture picture;
    picture.width = kPaperDots;
    // The running total is clamped at every step, so the height never exceeds kMaxPictureDots,
    // however many items there are.
    for (const ReceiptItem& item : receipt) picture.height = std::min(picture.height + ItemHeight(item), kMaxPictureDots);
    picture.height = std::max(picture.height, kLineDots);
    picture.dots.assign(static_cast<size_t>(picture.width) * picture.height, 0);

    TextPainter text;
    int top = 0;
    for (const ReceiptItem& item : receipt) {
        // Items that start at or below the clamped bottom are skipped; an item that straddles it
        // is drawn and clipped.
        if (top >= picture.height) break;
        switch (item.kind) {
        case ReceiptItem::Kind::Text:
            text.Paint(item.bytes, picture, top);
            break;
        case ReceiptItem::Kind::Barcode: {
            int y = top;
            // The order is caption, HRI text above, bars, then HRI text at y + height. It mirrors
            // ItemHeight so that top advances to the next item correctly.
            text.Paint(BarcodeCaption(item), picture, y);
            y += kLineDots;
            if (HriAbove(item)) {
                text.Paint(EscapedData(item.bytes), picture, y);
                y += kLineDots;
            }
            DrawBars(item, picture, y);
            if (HriBelow(item)) text.Paint(EscapedData(item.bytes), picture, y + item.height);
            break;
        }
        case ReceiptItem::Kind::Image:
            DrawImage(item, picture, top);
            break;
        }
        top += ItemHeight(item);
    }
    return picture;
}

DWORD WriteBmp(const std::string& path, const Picture& picture) noexcept {
    try {
        // BMP rows are padded to a multiple of 4 bytes; 576 dots give 72 bytes per row.
        const int rowBytes = ((picture.width + 31) / 32) * 4;
        const DWORD bitsSize = static_cast<DWORD>(rowBytes) * picture.height;
        // Two palette entries follow the headers: index 0 white, index 1 black, so a set bit
        // prints black.
        const DWORD headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD);
        std::vector<uint8_t> file(headers + bitsSize, 0);

        BITMAPFILEHEADER fileHeader{};
        fileHeader.bfType = 0x4D42;  // "BM"
        fileHeader.bfSize = headers + bitsSize;
        fileHeader.bfOffBits = headers;
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = picture.width;
        info.biHeight = picture.height;  // bottom row first, as every reader expects
        info.biPlanes = 1;
        info.biBitCount = 1;
        info.biCompression = BI_RGB;
        info.biSizeImage = bitsSize;
        info.biXPelsPerMeter = info.biYPelsPerMeter = 7992;  // 203 dpi
        info.biClrUsed = 2;
        const RGBQUAD palette[2] = {{0xFF, 0xFF, 0xFF, 0}, {0, 0, 0, 0}};
        uint8_t* at = file.data();
        std::copy_n(reinterpret_cast<const uint8_t*>(&fileHeader), sizeof fileHeader, at);
        std::copy_n(reinterpret_cast<const uint8_t*>(&info), sizeof info, at + sizeof fileHeader);
        std::copy_n(reinterpret_cast<const uint8_t*>(palette), sizeof palette, at + sizeof fileHeader + sizeof info);
        for (int y = 0; y < picture.height; ++y) {
            // Picture row y goes to file row height-1-y, because the bits are stored bottom row
            // first.
            uint8_t* row = at + headers + static_cast<size_t>(picture.height - 1 - y) * rowBytes;
            for (int x = 0; x < picture.width; ++x) {
                if (picture.Black(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }

        unique_file out(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return ::GetLastError();
        DWORD written = 0;
        if (!::WriteFile(out.get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr)) {
            return ::GetLastError();
        }
        // A write that reports success but wrote fewer bytes is still returned as a fault.
        return written == file.size() ? 0 : ERROR_WRITE_FAULT;
    } catch (...) {
        return ERROR_OUTOFMEMORY;
    }
}

}  // namespace printersim
