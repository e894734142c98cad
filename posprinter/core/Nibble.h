#pragma once
// OPOS binary conversion "nibble": each byte travels as two characters "0".."?", high half first.
#include <optional>
#include <string>

namespace posprinter {

// The bytes of nibble text; nothing for an odd length or a character outside "0".."?".
std::optional<std::string> DecodeNibbles(const std::string& text);

}  // namespace posprinter
