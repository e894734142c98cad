#pragma once
// The line settings of Com_SetDeviceOption in the codes of CommApi.h, turned into a DCB.
#include <windows.h>

namespace commapi {

struct LineSettings {
    int baudRate;
    int bitLength;
    int parity;
    int stopBit;
    int handShake;
};

// Writes the settings into `dcb`, keeping the fields they do not cover. False, with `dcb`
// untouched, when a code is unknown or the baud rate is not positive.
[[nodiscard]] bool ApplyLineSettings(const LineSettings& settings, DCB& dcb) noexcept;

}  // namespace commapi
