#pragma once
// The registry entries of one control class: its CLSID key (in-process server, apartment
// threading, ProgID, type library), its ProgID key, and its type library.
#include <windows.h>

#include "ControlClass.h"

namespace controls {

HRESULT RegisterControl(const ControlClass& controlClass) noexcept;
HRESULT UnregisterControl(const ControlClass& controlClass) noexcept;

}  // namespace controls
