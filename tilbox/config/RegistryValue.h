#pragma once
// Typed reads of one registry value, with the type rules of the device key: a number must be
// REG_DWORD, a text REG_SZ or REG_EXPAND_SZ (never expanded) ending in its NUL.
#include <windows.h>

#include <string>

namespace tilbox {

// ERROR_SUCCESS, the registry's error (234 for data larger than a DWORD), or
// ERROR_INVALID_DATA (13) for a wrong type or size that the registry itself accepted.
[[nodiscard]] LONG ReadDwordValue(HKEY key, const char* name, DWORD& value) noexcept;

struct TextRead {
    enum Outcome {
        Read,         // text stored in the output
        NoData,       // value exists with no data at all: output untouched, nothing to report
        QueryFailed,  // missing, unreadable size or wrong type
        ReadFailed,   // the data could not be read or lacks its terminating NUL
    };
    Outcome outcome;
    LONG error;  // registry error code, or 13 for a wrong type or a missing NUL
};

[[nodiscard]] TextRead ReadTextValue(HKEY key, const char* name, std::string& text);

}  // namespace tilbox
