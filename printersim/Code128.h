#pragma once
// Code 128 as ESC/POS printers take it: the data starts with a code set selector ("{A", "{B"
// or "{C"); inside, "{A" "{B" "{C" switch sets, "{S" shifts one character between A and B,
// "{1" to "{4" are FNC1 to FNC4 and "{{" is a '{'. In set C every byte is one value 0 to 99.
#include <string>

namespace printersim {

// The symbol's modules, '1' dark and '0' light, from the start character to the stop
// pattern, check character included (no quiet zones); empty when the data breaks the rules
// above.
std::string Code128Modules(const std::string& data);

}  // namespace printersim
