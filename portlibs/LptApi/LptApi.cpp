#include "LptApi.h"

#include "DriverTimeouts.h"
#include "PortTable.h"

namespace {

constexpr char kFamily[] = "LPT";

portlib::PortTable g_ports;

// Parallel drivers differ: some keep serial time-outs, most do not. Those that do end their
// own transfers; for the others the transfer is cancelled at the time-out.
void SetTimeouts(portlib::OpenDevice& device, DWORD writeMs, DWORD readMs) noexcept {
    device.writeTimeoutMs = writeMs;
    device.readTimeoutMs = readMs;
    device.driverTimeouts = portlib::SetDriverTimeouts(device.file.get(), writeMs, readMs);
}

portlib::OpenDevice OpenParallelPort(int index) noexcept {
    portlib::OpenDevice device;
    const portlib::DevicePath path = portlib::PortDevicePath(kFamily, index);
    device.file.reset(::CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
    if (!device.file) return device;
    SetTimeouts(device, device.writeTimeoutMs, device.readTimeoutMs);
    // Leftovers of an earlier user are no answer to us; a driver without queues refuses, harmlessly.
    ::PurgeComm(device.file.get(), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    return device;
}

}  // namespace

int WINAPI Lpt_GetIndex(const char* portName) {
    return portlib::PortIndexFromName(portName, kFamily);
}

int WINAPI Lpt_OpenPort(int index) {
    return g_ports.Open(index, OpenParallelPort) ? 1 : 0;
}

int WINAPI Lpt_SetDeviceOption(int index, int outputTimeout, int inputTimeout) {
    if (outputTimeout < 0 || inputTimeout < 0) return 0;
    const bool accepted = g_ports.Configure(index, [&](portlib::OpenDevice& device) noexcept {
        SetTimeouts(device, static_cast<DWORD>(outputTimeout), static_cast<DWORD>(inputTimeout));
        return true;
    });
    return accepted ? 1 : 0;
}

int WINAPI Lpt_WritePort(int index, const BYTE* buffer, int count) {
    return g_ports.Write(index, buffer, count);
}

int WINAPI Lpt_ReadPort(int index, BYTE* buffer, int count) {
    return g_ports.Read(index, buffer, count);
}

int WINAPI Lpt_ClosePort(int index) {
    return g_ports.Close(index) ? 1 : 0;
}
