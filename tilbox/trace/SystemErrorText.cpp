/*
 * Gives the system's neutral-language message for a code, or "[Unknown]" when the lookup yields
 * empty text.
 */
#include "SystemErrorText.h"

#include "system_message.h"

namespace tilbox {

std::string SystemErrorText(DWORD code) {
    const std::string text = SystemMessage(code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT));
    return text.empty() ? "[Unknown]" : text;
}

}  // namespace tilbox
