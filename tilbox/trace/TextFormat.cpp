#include "TextFormat.h"

#include <cstdio>

namespace tilbox {

bool FormatText(std::string& text, const char* format, va_list args) noexcept {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return false;

    std::string formatted;
    try {
        formatted.resize(static_cast<size_t>(length));
    } catch (...) {
        return false;
    }
    // The string keeps room for its terminating NUL, which vsnprintf writes as well.
    if (std::vsnprintf(formatted.data(), formatted.size() + 1, format, args) != length) return false;
    text = std::move(formatted);
    return true;
}

}  // namespace tilbox
