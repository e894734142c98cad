#pragma once
// printf-style formatting into a string of exactly the formatted length, any length.
#include <cstdarg>
#include <string>

namespace tilbox {

// False (text untouched) when the format cannot be applied or memory runs out.
[[nodiscard]] bool FormatText(std::string& text, const char* format, va_list args) noexcept;

}  // namespace tilbox
