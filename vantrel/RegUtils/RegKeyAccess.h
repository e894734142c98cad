#pragma once
// Opening keys below HKEY_LOCAL_MACHINE for the registry routines (internal to RegUtils).
#include <windows.h>

#include <string>

#include "RegStatus.h"
#include "unique_resource.h"

namespace vantrel::regkey {

// The section as a key path below HKEY_LOCAL_MACHINE: callers often end it in a backslash
// (TerminalRoot does), and one given from the root ("\\SOFTWARE\\...") means the same key,
// which the registry itself would refuse as a bad path.
std::string KeyPath(const std::string& section);

// Win32 error codes; ERROR_FILE_NOT_FOUND from OpenKey means the key is missing.
[[nodiscard]] LONG OpenKey(const std::string& path, REGSAM access, unique_hkey& key) noexcept;
// Creates the key and any missing parents, or opens it when it exists.
[[nodiscard]] LONG CreateKey(const std::string& path, REGSAM access, unique_hkey& key) noexcept;

// Fills the caller's status, or a scratch one when the caller passed none.
class StatusSink {
public:
    explicit StatusSink(RegStatus* status) : status_(status != nullptr ? *status : scratch_) {
        status_ = RegStatus{};
    }
    void Fail(RegStep step, LONG error, const std::string& section, const std::string& ident = {}) {
        status_ = RegStatus{step, error, section, ident};
    }

private:
    RegStatus scratch_;
    RegStatus& status_;
};

}  // namespace vantrel::regkey
