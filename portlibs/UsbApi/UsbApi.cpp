/*
 * Exports the USB printer calls on top of a shared PortTable. An open finds the device path of the
 * index-th printer and opens it overlapped, and later calls reach that handle by index. No driver
 * time-outs are set, so the time-outs are only stored in the device record and the table's
 * transfer code cancels each transfer at its time-out.
 */
#include "UsbApi.h"

#include <string>

#include "PortTable.h"
#include "UsbPrinterPath.h"

namespace {

portlib::PortTable g_ports;

// The printer class driver keeps no time-outs: every transfer is cancelled at its time-out.
portlib::OpenDevice OpenUsbPrinter(int index) noexcept {
    portlib::OpenDevice device;
    const std::wstring path = usbapi::UsbPrinterPath(index);
    // No printer at this index gives a device without a file, which the table counts as a failed
    // open.
    if (path.empty()) return device;
    device.file.reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr));
    return device;
}

}  // namespace

int WINAPI Usb_OpenPort(int index) {
    return g_ports.Open(index, OpenUsbPrinter) ? 1 : 0;
}

int WINAPI Usb_SetDeviceOption(int index, int outputTimeout, int inputTimeout) {
    // Negative time-outs are refused before the table is reached, so the stored values stay as
    // they were.
    if (outputTimeout < 0 || inputTimeout < 0) return 0;
    const bool accepted = g_ports.Configure(index, [&](portlib::OpenDevice& device) noexcept {
        device.writeTimeoutMs = static_cast<DWORD>(outputTimeout);
        device.readTimeoutMs = static_cast<DWORD>(inputTimeout);
        return true;
    });
    return accepted ? 1 : 0;
}

int WINAPI Usb_WritePort(int index, const BYTE* buffer, int count) {
    return g_ports.Write(index, buffer, count);
}

int WINAPI Usb_ReadPort(int index, BYTE* buffer, int count) {
    return g_ports.Read(index, buffer, count);
}

int WINAPI Usb_ClosePort(int index) {
    return g_ports.Close(index) ? 1 : 0;
}
