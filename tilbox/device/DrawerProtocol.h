#pragma once
// ESC/POS bytes for the drawer: the kick (ESC p m t1 t2) and the real-time status request
// (DLE EOT 1), whose reply carries the drawer switch in bit 2.
#include <windows.h>

#include <array>

#include "DeviceConfig.h"

namespace tilbox {

using KickCommand = std::array<BYTE, 5>;

// Follows PulseOnTime (t1), PulseOffTime (t2) and ConnectorPinNo (2 gives m = 0, 5 gives
// m = 1) when t1 and t2 lie in 1..255 and the pin is 2 or 5; else 1B 70 00 E0 F0.
KickCommand MakeKickCommand(const DeviceConfig& config) noexcept;

constexpr std::array<BYTE, 3> kStatusRequest = {0x10, 0x04, 0x01};

// 1 when the status byte says the drawer is open under the given polarity.
int DrawerOpenFromStatus(BYTE status, int openStatusPhase) noexcept;

}  // namespace tilbox
