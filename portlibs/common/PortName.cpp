/*
 * Turns port names into indexes and back. A name may start with \\.\, and both that prefix and the
 * family are matched without case; the digits that follow are read one at a time, with the range
 * checked after each. Example: "\\.\com12" with family "COM" gives 12.
 */
#include "PortName.h"

#include <cstdio>

namespace portlib {
namespace {

char AsciiUpper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Skips `prefix` at the start of `text` (letters compared without case); null when it is not there.
const char* SkipPrefix(const char* text, const char* prefix) noexcept {
    for (; *prefix; ++prefix, ++text) {
        if (AsciiUpper(*text) != AsciiUpper(*prefix)) return nullptr;
    }
    return text;
}

}  // namespace

int PortIndexFromName(const char* name, const char* family) noexcept {
    if (!name || !family || !*family) return 0;
    if (const char* rest = SkipPrefix(name, "\\\\.\\")) name = rest;
    const char* digits = SkipPrefix(name, family);
    if (!digits || *digits < '1' || *digits > '9') return 0;
    int index = 0;
    for (const char* p = digits; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        index = index * 10 + (*p - '0');
        // Checking after each digit keeps the value from overflowing: "COM2560" stops at 256 and
        // gives 0.
        if (index > kMaxPortIndex) return 0;
    }
    return index;
}

DevicePath PortDevicePath(const char* family, int index) noexcept {
    DevicePath path{};
    // %.4s keeps at most four family letters; with an index up to 255 the text takes at most 12
    // bytes of the 16.
    std::snprintf(path.text, sizeof path.text, "\\\\.\\%.4s%d", family, index);
    return path;
}

}  // namespace portlib
