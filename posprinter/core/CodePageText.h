#pragma once
// Text from the caller (UTF-16) in the printer's selected code page; a character the code
// page lacks prints as "?" rather than as a look-alike.
#include <string>

namespace posprinter {

std::string ToCodePage(const std::wstring& text, unsigned codePage);

}  // namespace posprinter
