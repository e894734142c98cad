#pragma once
// Printer output: Bytes is what one port call writes, so one ESC/POS command never spans two
// calls and a status query of another service on the same port never lands inside it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace posprinter {

using Bytes = std::vector<std::uint8_t>;
using PortCalls = std::vector<Bytes>;

inline void Append(Bytes& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }
inline void Append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace posprinter
