/*
 * Exports a flat WINAPI serial-port API over one process-wide PortTable, addressed by port index.
 * Com_GetIndex turns a "COM" port name into that index. Com_OpenPort opens the device into the
 * table, and the other calls then reach it by the same index: Com_SetDeviceOption reconfigures it,
 * reads and writes pass the table's counts back, and Com_ClosePort closes it. Open, configure and
 * close return 1 or 0.
 */
#include "CommApi.h"

#include <utility>

#include "CommSettings.h"
#include "DriverTimeouts.h"
#include "PortTable.h"

namespace {

constexpr char kFamily[] = "COM";

portlib::PortTable g_ports;

portlib::OpenDevice OpenSerialPort(int index) noexcept {
    portlib::OpenDevice device;
    const portlib::DevicePath path = portlib::PortDevicePath(kFamily, index);
    // Share mode 0 opens the port exclusively, and the handle is overlapped.
    unique_file file(::CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
    // A handle that takes no serial time-outs is no serial port.
    if (!file || !portlib::SetDriverTimeouts(file.get(), device.writeTimeoutMs, device.readTimeoutMs)) {
        return device;
    }
    // Whatever an earlier user left queued is no answer to us.
    ::PurgeComm(file.get(), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    device.file = std::move(file);
    device.driverTimeouts = true;
    return device;
}

}  // namespace

int WINAPI Com_GetIndex(const char* portName) {
    return portlib::PortIndexFromName(portName, kFamily);
}

int WINAPI Com_OpenPort(int index) {
    return g_ports.Open(index, OpenSerialPort) ? 1 : 0;
}

int WINAPI Com_SetDeviceOption(int index, int baudRate, int bitLength, int parity, int stopBit,
                               int handShake, int outputBuf, int inputBuf, int outputTimeout,
                               int inputTimeout) {
    // Negative sizes or time-outs are refused before the DWORD casts, where -1 would become
    // 4294967295.
    if (outputBuf < 0 || inputBuf < 0 || outputTimeout < 0 || inputTimeout < 0) return 0;
    const commapi::LineSettings line{baudRate, bitLength, parity, stopBit, handShake};
    const bool accepted = g_ports.Configure(index, [&](portlib::OpenDevice& device) noexcept {
        const HANDLE file = device.file.get();
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!::GetCommState(file, &dcb) || !commapi::ApplyLineSettings(line, dcb) ||
            !::SetCommState(file, &dcb)) {
            return false;
        }
        // When both sizes are 0 the driver's queues are left as they are.
        if ((inputBuf > 0 || outputBuf > 0) &&
            !::SetupComm(file, static_cast<DWORD>(inputBuf), static_cast<DWORD>(outputBuf))) {
            return false;
        }
        const DWORD writeMs = static_cast<DWORD>(outputTimeout);
        const DWORD readMs = static_cast<DWORD>(inputTimeout);
        if (!portlib::SetDriverTimeouts(file, writeMs, readMs)) return false;
        // The stored time-outs change only after the driver has taken them, so they always match
        // the handle.
        device.writeTimeoutMs = writeMs;
        device.readTimeoutMs = readMs;
        return true;
    });
    return accepted ? 1 : 0;
}

int WINAPI Com_WritePort(int index, const BYTE* buffer, int count) {
    return g_ports.Write(index, buffer, count);
}

int WINAPI Com_ReadPort(int index, BYTE* buffer, int count) {
    return g_ports.Read(index, buffer, count);
}

int WINAPI Com_ClosePort(int index) {
    return g_ports.Close(index) ? 1 : 0;
}
