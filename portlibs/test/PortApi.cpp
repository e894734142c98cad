/*
 * Fills one PortApi table per library so that shared tests call each family's exports through the
 * same fields; USB has no index lookup, so its entry is null.
 */
#include "PortApi.h"

#include "CommApi.h"
#include "LptApi.h"
#include "UsbApi.h"

namespace {

// 9600 baud, 8 data bits, no parity, 1 stop bit, no handshake, driver queue sizes.
int WINAPI SetCommTimeoutsOnly(int index, int outputMs, int inputMs) {
    // Adapts the ten-argument serial option call to the three-argument time-out form that the
    // tests use.
    return Com_SetDeviceOption(index, 9600, 8, 0, 1, 0, 0, 0, outputMs, inputMs);
}

}  // namespace

const PortApi kCommApi{"COM", Com_GetIndex, Com_OpenPort, SetCommTimeoutsOnly,
                       Com_WritePort, Com_ReadPort, Com_ClosePort};
const PortApi kLptApi{"LPT", Lpt_GetIndex, Lpt_OpenPort, Lpt_SetDeviceOption,
                      Lpt_WritePort, Lpt_ReadPort, Lpt_ClosePort};
const PortApi kUsbApi{"USB", nullptr, Usb_OpenPort, Usb_SetDeviceOption,
                      Usb_WritePort, Usb_ReadPort, Usb_ClosePort};
