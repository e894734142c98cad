/*
 * Builds uncompressed BMP files in memory from a grey level per pixel, and writes given bytes to a
 * temporary file that is deleted with its owner. MakeBmp lays out the 14-byte file header, the
 * 40-byte info header, a grey palette for depths up to 8, and then the padded rows.
 */
#include "BmpFixture.h"

#include <windows.h>

#include <vector>

namespace posprinter::testing {
namespace {

// Writes the value little-endian, low byte first, in the given number of bytes.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

std::string MakeBmp(const BmpPicture& picture) {
    const bool paletted = picture.bits <= 8;
    const int colours = paletted ? 1 << picture.bits : 0;
    // Rows are padded to a multiple of 4 bytes: 5 dots take 4 bytes at 1 bit and 16 bytes at 24
    // bits.
    const int stride = (picture.width * picture.bits + 31) / 32 * 4;
    const std::uint32_t pixelsAt = 14 + 40 + colours * 4;
    std::string out = "BM";
    Put(out, pixelsAt + stride * picture.height, 4);
    Put(out, 0, 4);
    Put(out, pixelsAt, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(picture.width), 4);
    // A negative height marks a top-down file.
    Put(out, static_cast<std::uint32_t>(picture.topDown ? -picture.height : picture.height), 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(picture.bits), 2);
    Put(out, 0, 4);  // BI_RGB
    Put(out, static_cast<std::uint32_t>(stride * picture.height), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, static_cast<std::uint32_t>(colours), 4);
    Put(out, 0, 4);
    for (int i = 0; i < colours; ++i) {
        const auto level = static_cast<std::uint8_t>(i * 255 / (colours - 1));
        out.push_back(static_cast<char>(level)), out.push_back(static_cast<char>(level));
        out.push_back(static_cast<char>(level)), out.push_back(0);
    }
    for (int row = 0; row < picture.height; ++row) {
        // Bottom-up files store the picture's last row first.
        const int y = picture.topDown ? row : picture.height - 1 - row;
        std::vector<std::uint8_t> line(static_cast<size_t>(stride), 0);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t grey = picture.grey(x, y);
            if (paletted) {
                // Rounds to the nearest palette entry: grey 128 at 1 bit gives (128 + 127) / 255 =
                // 1.
                const unsigned index = (grey * (colours - 1) + 127) / 255;
                const int bit = x * picture.bits;
                // Packs pixels from the top bit down: at 4 bits, pixel 1 starts at bit 4 and is
                // shifted by 8 - 4 - 4 = 0, so it lands in the low nibble.
                line[bit / 8] |= static_cast<std::uint8_t>(index << (8 - picture.bits - bit % 8));
            } else {
                for (int c = 0; c < 3; ++c) line[x * (picture.bits / 8) + c] = grey;
            }
        }
        out.append(line.begin(), line.end());
    }
    return out;
}

TempFile::TempFile(const std::string& bytes) {
    wchar_t folder[MAX_PATH] = {};
    wchar_t name[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"bmp", 0, name);
    path_ = name;
    HANDLE file = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

TempFile::~TempFile() { ::DeleteFileW(path_.c_str()); }

}  // namespace posprinter::testing
