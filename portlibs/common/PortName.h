#pragma once
// Port names as the registry gives them ("COM3", "\\.\LPT1") and the device paths they open.

namespace portlib {

constexpr int kMaxPortIndex = 255;

// n for "FAMILYn" or "\\.\FAMILYn" (family compared without regard to case, n = 1..255 written
// without sign, spaces or leading zeros); 0 for anything else, a null name included.
[[nodiscard]] int PortIndexFromName(const char* name, const char* family) noexcept;

struct DevicePath {
    char text[16];
};

// "\\.\FAMILYn"; the caller passes an index of 1..kMaxPortIndex and a family of at most 4 letters.
[[nodiscard]] DevicePath PortDevicePath(const char* family, int index) noexcept;

}  // namespace portlib
