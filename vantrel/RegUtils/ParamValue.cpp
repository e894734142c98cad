/*
 * Reads command-line switches. CommandLineParams copies the arguments the C runtime has already
 * split. GetParamValue scans them for the first one that contains the switch text in any ASCII
 * case, then cuts off one lead character, the switch and one separator to leave the value. The
 * overload that takes no list feeds in the process's parameters and turns any exception into
 * false.
 */
#include "ParamValue.h"

#include <cstdlib>

namespace vantrel {
namespace {

char UpperAscii(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A plain substring search that tries every start position and folds only ASCII letters, so
// "/port=COM1" contains "PORT".
bool ContainsIgnoringCase(const std::string& text, const std::string& part) noexcept {
    if (part.size() > text.size()) return false;
    for (size_t start = 0; start + part.size() <= text.size(); ++start) {
        size_t i = 0;
        while (i < part.size() && UpperAscii(text[start + i]) == UpperAscii(part[i])) ++i;
        if (i == part.size()) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> CommandLineParams() {
    std::vector<std::string> params;
    // The C runtime has split the command line; a program started through wmain has no __argv.
    if (__argv == nullptr) return params;
    // Index 0, the program path, is skipped, and a null entry becomes an empty string.
    for (int i = 1; i < __argc; ++i) params.emplace_back(__argv[i] != nullptr ? __argv[i] : "");
    return params;
}

bool GetParamValue(const std::vector<std::string>& params, const std::string& switchName,
                   std::string& value) noexcept {
    value.clear();
    if (switchName.empty()) return false;
    for (const std::string& param : params) {
        if (!ContainsIgnoringCase(param, switchName)) continue;
        // The cut is counted from the parameter's start, not from where the match was found. For
        // "/PORT=COM1" and "PORT" it is 6, which leaves "COM1". For "/PORT=" the result is true
        // with an empty value.
        const size_t cut = switchName.size() + 2;
        try {
            if (param.size() > cut) value.assign(param, cut, std::string::npos);
        } catch (...) {
            value.clear();
            return false;
        }
        return true;
    }
    return false;
}

bool GetParamValue(const std::string& switchName, std::string& value) noexcept {
    try {
        return GetParamValue(CommandLineParams(), switchName, value);
    } catch (...) {
        value.clear();
        return false;
    }
}

}  // namespace vantrel
