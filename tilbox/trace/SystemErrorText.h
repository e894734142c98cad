#pragma once
// The system's message text for an error code, as trace lines show it.
#include <windows.h>

#include <string>

namespace tilbox {

// Neutral-language text without its final line break, or "[Unknown]" when the system has
// none. May throw std::bad_alloc.
std::string SystemErrorText(DWORD code);

}  // namespace tilbox
