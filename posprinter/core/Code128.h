#pragma once
// Code 128 symbol values (as a printer without its own code set choice is given them) to the
// data of ESC/POS GS k m=73, where "{A", "{B", "{C" pick a code set, "{1".."{4" are FNC1..4,
// "{S" is SHIFT and "{{" a literal "{".
#include <optional>
#include <string>

namespace posprinter {

// Symbols must begin with a START (103..105); a STOP (106) or any value above is refused, as
// is a value a code set has no meaning for. The printer adds the check symbol itself.
std::optional<std::string> Code128FromSymbols(const std::string& symbols);

}  // namespace posprinter
