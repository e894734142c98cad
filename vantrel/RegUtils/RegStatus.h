#pragma once
// What a registry routine of RegUtils could not do. The routines never stop at a refusal
// (a user without administrative rights cannot write HKEY_LOCAL_MACHINE): they carry on
// with their defaults and leave the refusal in a RegStatus, which the tester's log shows.
#include <windows.h>

#include <string>

namespace vantrel {

enum class RegStep {
    None,        // nothing failed
    OpenKey,     // an existing key could not be opened for reading
    CreateKey,   // a missing key could not be created
    ReadValue,   // an existing value could not be read
    WrongType,   // the value is not a string: read as missing, kept as it is
    WriteValue,  // the default could not be written into an existing key
    ListNames,   // the key's value or subkey names could not be listed
};

struct RegStatus {
    RegStep step = RegStep::None;  // the step that failed; each routine stops at its first
    LONG error = ERROR_SUCCESS;    // its Win32 error; ERROR_DATATYPE_MISMATCH for WrongType
    std::string section;           // the key path as the caller gave it
    std::string ident;             // the value name, for ReadValue, WrongType and WriteValue

    [[nodiscard]] bool ok() const noexcept { return step == RegStep::None; }
};

// One line for the log, empty when the status is ok; the system's text of the error, when
// it has one, in parentheses. For example:
//   cannot write value "EAN13" of key HKLM\SOFTWARE\KORVANTE\KORVANTE32\TERM3\IO: error 5 (Access denied.)
std::string RegStatusText(const RegStatus& status);

}  // namespace vantrel
