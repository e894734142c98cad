#pragma once
// PrintNormal's text as ESC/POS: the OPOS escape sequences (ESC "|" ... ending in a capital
// letter) it supports become printer commands, the others are dropped, and no other control
// character but line feed reaches the printer.
//
// Supported: "|N" normal (attributes, size and alignment back to their start), "|bC" / "|!bC"
// bold on/off, "|uC" / "|!uC" underline on/off, "|1C".."|4C" normal / double wide / double high /
// both, "|cA" / "|rA" centre / right (for the rest of the line), "|#lF" feed # lines, "|P" /
// "|#P" cut (below 100 percent a partial cut), "|fP" feed and cut, "|#B" the stored bitmap #.
#include <functional>
#include <string>

#include "Bytes.h"

namespace posprinter {

// The port calls of stored bitmap `number`; null when none is stored under it.
using BitmapLookup = std::function<const PortCalls*(long number)>;

// The text in one port call, split only where a stored bitmap's bands come in between.
PortCalls RenderText(const std::wstring& text, unsigned codePage, const BitmapLookup& bitmaps);

}  // namespace posprinter
