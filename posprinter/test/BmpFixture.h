#pragma once
// Tiny .bmp files made in memory: a grey level per pixel, written at a chosen depth and
// row order with the palette such a file would have.
#include <cstdint>
#include <functional>
#include <string>

namespace posprinter::testing {

struct BmpPicture {
    int width = 1, height = 1;
    int bits = 24;        // 1, 4, 8, 24 or 32
    bool topDown = false;
    std::function<std::uint8_t(int x, int y)> grey = [](int, int) { return std::uint8_t{255}; };
};

// Paletted depths get a grey ramp of 2^bits entries; a pixel takes the nearest one.
std::string MakeBmp(const BmpPicture& picture);

// A file the test owns in the temporary folder, removed at the end; its wide path.
class TempFile {
public:
    explicit TempFile(const std::string& bytes);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

}  // namespace posprinter::testing
