#pragma once
// Where in HKEY_LOCAL_MACHINE this terminal's settings live. A /TERM=n switch selects a
// per-terminal branch, so several numbered terminals can share one machine.
#include <string>
#include <vector>

namespace vantrel {

inline constexpr char kTerminalBase[] = "SOFTWARE\\KORVANTE\\KORVANTE32\\";
inline constexpr char kTerminalSwitch[] = "TERM";

// kTerminalBase, or kTerminalBase + "TERM" + value + "\" when the params carry the switch.
std::string TerminalRootFor(const std::vector<std::string>& params);

// Sets the root once at start-up, before any window exists: from the process's command
// line, or from the given params.
void InitTerminalRoot();
void InitTerminalRoot(const std::vector<std::string>& params);

// The root set by InitTerminalRoot; kTerminalBase before that. Always ends in a backslash,
// so callers append a relative key path directly.
std::string GetTerminalRoot();

}  // namespace vantrel
