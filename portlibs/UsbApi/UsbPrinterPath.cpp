/*
 * Finds the device path of a USB printer by listing the present interfaces of the USB printer
 * class with SetupAPI and taking the one at position index-1. The device set is held by a
 * unique_resource, which destroys it on every return, including the one after an exception. The
 * detail record is fetched in two calls, first for its size and then into storage of that size.
 */
#include "UsbPrinterPath.h"

#include <windows.h>
#include <setupapi.h>

#include <cstddef>
#include <vector>

#include "unique_resource.h"

namespace usbapi {
namespace {

// GUID_DEVINTERFACE_USBPRINT
constexpr GUID kUsbPrintInterface = {
    0x28d78fad, 0x5a12, 0x11d1, {0xae, 0x5b, 0x00, 0x00, 0xf8, 0x03, 0xa8, 0xc2}};

HDEVINFO InvalidDeviceSet() { return reinterpret_cast<HDEVINFO>(INVALID_HANDLE_VALUE); }
struct DestroyDeviceSet {
    void operator()(HDEVINFO set) const noexcept { ::SetupDiDestroyDeviceInfoList(set); }
};
using unique_device_set = unique_resource<HDEVINFO, DestroyDeviceSet, InvalidDeviceSet>;

}  // namespace

std::wstring UsbPrinterPath(int index) noexcept {
    if (index < 1) return {};
    try {
        unique_device_set devices(::SetupDiGetClassDevsW(&kUsbPrintInterface, nullptr, nullptr,
                                                         DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
        if (!devices) return {};
        SP_DEVICE_INTERFACE_DATA item{};
        item.cbSize = sizeof item;
        // Enumeration counts from 0, so index 3 asks for member 2; fewer present printers make
        // this call fail and give an empty path.
        if (!::SetupDiEnumDeviceInterfaces(devices.get(), nullptr, &kUsbPrintInterface,
                                           static_cast<DWORD>(index - 1), &item)) {
            return {};
        }
        DWORD size = 0;
        ::SetupDiGetDeviceInterfaceDetailW(devices.get(), &item, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return {};
        // DWORD-aligned storage for the variable-length detail record.
        std::vector<DWORD> storage((size + sizeof(DWORD) - 1) / sizeof(DWORD));
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!::SetupDiGetDeviceInterfaceDetailW(devices.get(), &item, detail, size, nullptr, nullptr)) {
            return {};
        }
        return detail->DevicePath;
    } catch (...) {
        return {};  // out of memory: no printer rather than a crash in the caller
    }
}

}  // namespace usbapi
