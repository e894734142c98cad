/*
 * Keeps one registry root per process in a function-local static that starts at kTerminalBase.
 * InitTerminalRoot replaces it from the TERM switch, and GetTerminalRoot returns a copy.
 */
#include "TerminalRoot.h"

#include "ParamValue.h"

namespace vantrel {
namespace {

std::string& Root() {
    static std::string root = kTerminalBase;
    return root;
}

}  // namespace

std::string TerminalRootFor(const std::vector<std::string>& params) {
    std::string value;
    if (!GetParamValue(params, kTerminalSwitch, value)) return kTerminalBase;
    // A value of "05" gives kTerminalBase followed by TERM05 and a backslash.
    return std::string(kTerminalBase) + kTerminalSwitch + value + "\\";
}

void InitTerminalRoot() { InitTerminalRoot(CommandLineParams()); }

void InitTerminalRoot(const std::vector<std::string>& params) { Root() = TerminalRootFor(params); }

std::string GetTerminalRoot() { return Root(); }

}  // namespace vantrel
