#pragma once
// Command-line switches of the form /SWITCH=value or -switch:value.
#include <string>
#include <vector>

namespace vantrel {

// The process's command-line parameters, without the program path.
std::vector<std::string> CommandLineParams();

// Finds the first parameter that contains switchName (ignoring ASCII case) and returns in
// value that parameter with its first switchName.size() + 2 characters cut off: one lead
// character, the switch and one separator. The value keeps its case and is not trimmed.
// False and an empty value when no parameter matches; an empty switchName matches nothing.
// False too when the value cannot be stored (out of memory).
[[nodiscard]] bool GetParamValue(const std::vector<std::string>& params,
                                 const std::string& switchName, std::string& value) noexcept;
// The same over the process's command line.
[[nodiscard]] bool GetParamValue(const std::string& switchName, std::string& value) noexcept;

}  // namespace vantrel
