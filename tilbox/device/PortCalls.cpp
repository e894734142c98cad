#include "PortCalls.h"

#include "CommApi.h"
#include "LptApi.h"
#include "PortFlag.h"
#include "UsbApi.h"

namespace tilbox::port {

bool HasPort(int family) noexcept {
    return family == kSerialPort || family == kParallelPort || family == kUsbPort;
}

int LookupIndex(int family, const std::string& name, int currentIndex) noexcept {
    if (family == kSerialPort) return Com_GetIndex(name.c_str());
    if (family == kParallelPort) return Lpt_GetIndex(name.c_str());
    return currentIndex;
}

bool Open(int family, int index) noexcept {
    switch (family) {
    case kSerialPort: return Com_OpenPort(index) != 0;
    case kParallelPort: return Lpt_OpenPort(index) != 0;
    case kUsbPort: return Usb_OpenPort(index) != 0;
    default: return true;
    }
}

bool SetOptions(int family, int index, DeviceConfig& config) noexcept {
    switch (family) {
    case kSerialPort:
        config.OutputTime = 6000;
        config.InputTime = 1500;
        return Com_SetDeviceOption(index, config.BaudRate, config.BitLength, config.Parity, config.StopBit,
                                   config.HandShake, config.OutputBuf, config.InputBuf, config.OutputTime,
                                   config.InputTime) != 0;
    case kParallelPort:
        config.OutputTime = 3000;
        config.InputTime = 1500;
        return Lpt_SetDeviceOption(index, config.OutputTime, config.InputTime) != 0;
    case kUsbPort:
        config.OutputTime = 3000;
        config.InputTime = 1000;
        return Usb_SetDeviceOption(index, config.OutputTime, config.InputTime) != 0;
    default: return true;
    }
}

int Write(int family, int index, const BYTE* bytes, int count) noexcept {
    switch (family) {
    case kSerialPort: return Com_WritePort(index, bytes, count);
    case kParallelPort: return Lpt_WritePort(index, bytes, count);
    case kUsbPort: return Usb_WritePort(index, bytes, count);
    default: return count;
    }
}

int Read(int family, int index, BYTE* bytes, int count) noexcept {
    switch (family) {
    case kSerialPort: return Com_ReadPort(index, bytes, count);
    case kParallelPort: return Lpt_ReadPort(index, bytes, count);
    case kUsbPort: return Usb_ReadPort(index, bytes, count);
    default: return 0;
    }
}

void Close(int family, int index) noexcept {
    switch (family) {
    case kSerialPort: Com_ClosePort(index); break;
    case kParallelPort: Lpt_ClosePort(index); break;
    case kUsbPort: Usb_ClosePort(index); break;
    default: break;
    }
}

}  // namespace tilbox::port
