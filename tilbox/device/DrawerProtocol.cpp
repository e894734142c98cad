/*
 * Builds the five kick bytes from the drawer settings and reads the drawer switch out of a status
 * reply byte.
 */
#include "DrawerProtocol.h"

namespace tilbox {

KickCommand MakeKickCommand(const DeviceConfig& config) noexcept {
    const int t1 = config.PulseOnTime, t2 = config.PulseOffTime, pin = config.ConnectorPinNo;
    const bool configured = t1 >= 1 && t1 <= 255 && t2 >= 1 && t2 <= 255 && (pin == 2 || pin == 5);
    // For example, PulseOnTime 0 or pin 3 falls back to these defaults.
    if (!configured) return {0x1B, 0x70, 0x00, 0xE0, 0xF0};
    return {0x1B, 0x70, static_cast<BYTE>(pin == 5 ? 1 : 0), static_cast<BYTE>(t1), static_cast<BYTE>(t2)};
}

int DrawerOpenFromStatus(BYTE status, int openStatusPhase) noexcept {
    const bool bitSet = (status & 0x04) != 0;
    // For example, status 0x14 has bit 2 set, so phase 0 gives 0 (closed) and phase 1 gives 1
    // (open).
    return openStatusPhase == 0 ? !bitSet : bitSet;
}

}  // namespace tilbox
