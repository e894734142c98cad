#pragma once
// The settings of one drawer, read anew from its OPOS device key at every OpenService.
#include <string>

namespace tilbox {

struct DeviceConfig {
    std::string Port;  // port name handed to the family's index lookup
    int BaudRate = 0;
    int BitLength = 0;
    int StopBit = 0;
    int HandShake = 0;
    int Parity = 0;
    int OutputBuf = 0;
    int OutputTime = 0;  // replaced by the family's fixed time-out at enable
    int InputBuf = 0;
    int InputTime = 0;   // likewise
    int PulseOnTime = 0;
    int PulseOffTime = 0;
    int ConnectorPinNo = 0;
    int OpenStatusPhase = 0;  // 0: open when status bit 2 is 0; else open when it is 1
};

}  // namespace tilbox
