/*
 * Routes each port operation to one of three port libraries through a table of function pointers,
 * chosen by a linear search on the family value. A family that is missing from the table still
 * gets an answer: open and option calls report success, a write reports every byte written, a read
 * reports none, and a close does nothing. SetOptions also writes each family's fixed time-outs
 * into the config before it applies the options.
 */
#include "PortCalls.h"

#include "CommApi.h"
#include "LptApi.h"
#include "PortFlag.h"
#include "UsbApi.h"

namespace tilbox::port {
namespace {

// The calls of one port library; a family without a name lookup keeps the index it has.
struct FamilyCalls {
    PortFamily family;
    // Null for USB, so LookupIndex keeps the caller's current index there.
    int(WINAPI* lookup)(const char* name);
    int(WINAPI* open)(int index);
    // Stores the family's fixed time-outs in config.OutputTime/InputTime, then sets the options.
    bool (*setOptions)(int index, DeviceConfig& config);
    int(WINAPI* write)(int index, const BYTE* bytes, int count);
    int(WINAPI* read)(int index, BYTE* bytes, int count);
    int(WINAPI* close)(int index);
};

// Serial time-outs are 6000 ms out and 1500 ms in; they are stored in config first, so the caller
// sees the values that were used.
bool SerialOptions(int index, DeviceConfig& config) {
    config.OutputTime = 6000;
    config.InputTime = 1500;
    // The library reports success as nonzero.
    return Com_SetDeviceOption(index, config.BaudRate, config.BitLength, config.Parity, config.StopBit,
                               config.HandShake, config.OutputBuf, config.InputBuf, config.OutputTime,
                               config.InputTime) != 0;
}

bool ParallelOptions(int index, DeviceConfig& config) {
    config.OutputTime = 3000;
    config.InputTime = 1500;
    return Lpt_SetDeviceOption(index, config.OutputTime, config.InputTime) != 0;
}

bool UsbOptions(int index, DeviceConfig& config) {
    config.OutputTime = 3000;
    config.InputTime = 1000;
    return Usb_SetDeviceOption(index, config.OutputTime, config.InputTime) != 0;
}

// Row order does not matter: CallsOf matches on the family value, not on the position in the
// table.
const FamilyCalls kFamilies[] = {
    {kSerialPort, &Com_GetIndex, &Com_OpenPort, &SerialOptions, &Com_WritePort, &Com_ReadPort, &Com_ClosePort},
    {kParallelPort, &Lpt_GetIndex, &Lpt_OpenPort, &ParallelOptions, &Lpt_WritePort, &Lpt_ReadPort, &Lpt_ClosePort},
    {kUsbPort, nullptr, &Usb_OpenPort, &UsbOptions, &Usb_WritePort, &Usb_ReadPort, &Usb_ClosePort},
};

// Null for a family without a port.
const FamilyCalls* CallsOf(int family) noexcept {
    for (const FamilyCalls& calls : kFamilies)
        if (calls.family == family) return &calls;
    return nullptr;
}

}  // namespace

bool HasPort(int family) noexcept { return CallsOf(family) != nullptr; }

int LookupIndex(int family, const std::string& name, int currentIndex) noexcept {
    const FamilyCalls* calls = CallsOf(family);
    // For example, USB with currentIndex 1 gives back 1, while serial gives whatever Com_GetIndex
    // returns for the name.
    return calls && calls->lookup ? calls->lookup(name.c_str()) : currentIndex;
}

bool Open(int family, int index) noexcept {
    const FamilyCalls* calls = CallsOf(family);
    // With no library there is nothing to open, so the open counts as done.
    return !calls || calls->open(index) != 0;
}

bool SetOptions(int family, int index, DeviceConfig& config) noexcept {
    const FamilyCalls* calls = CallsOf(family);
    return !calls || calls->setOptions(index, config);
}

int Write(int family, int index, const BYTE* bytes, int count) noexcept {
    const FamilyCalls* calls = CallsOf(family);
    // Reporting count as written lets Kick's short-write check pass for a family without a port.
    return calls ? calls->write(index, bytes, count) : count;
}

int Read(int family, int index, BYTE* bytes, int count) noexcept {
    const FamilyCalls* calls = CallsOf(family);
    // Zero bytes read makes QueryStatusByte treat the attempt as unanswered.
    return calls ? calls->read(index, bytes, count) : 0;
}

void Close(int family, int index) noexcept {
    // The library's return value is ignored; a failed close is not reported.
    if (const FamilyCalls* calls = CallsOf(family)) (void)calls->close(index);
}

}  // namespace tilbox::port
