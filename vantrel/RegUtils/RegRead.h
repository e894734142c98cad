#pragma once
// Settings readers over HKEY_LOCAL_MACHINE. A section is a key path relative to
// HKEY_LOCAL_MACHINE (leading and trailing backslashes are ignored); an ident is a value name.
// Each routine opens and closes its own handles, asks only for the access its step needs
// (reading works without administrative rights), and never deletes or overwrites data.
// Whatever the registry refuses, the routine carries on with its default and, when the
// caller passes a status, leaves the refused step and its Win32 error there (RegStatus.h);
// the status is reset to ok on entry.
#include <string>
#include <vector>

#include "RegStatus.h"

namespace vantrel {

// The string value ident (REG_SZ, or REG_EXPAND_SZ left unexpanded) of the key section,
// up to its first NUL. When the key or the value does not exist, returns defaultValue and
// writes it as a REG_SZ value, creating the key and its parents. A value of another type
// reads as missing but is kept as it is (WrongType); an existing value is never rewritten.
std::string RegReadString(const std::string& section, const std::string& ident,
                          const std::string& defaultValue, RegStatus* status = nullptr);

// Creates the key section (and missing parents) when needed, then replaces list with the
// names of its values in the registry's enumeration order. On failure list is left as it was.
void RegReadValueNames(const std::string& section, std::vector<std::string>& list,
                       RegStatus* status = nullptr);

// The same for the names of the key's direct subkeys.
void RegReadSubKeyNames(const std::string& section, std::vector<std::string>& list,
                        RegStatus* status = nullptr);

}  // namespace vantrel
