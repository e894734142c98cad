#pragma once
// Where the n-th USB printer of the system is opened.
#include <string>

namespace usbapi {

// The device path of the index-th (1-based) present interface of the USB printer class, in the
// order the system lists them; empty when there is no such printer.
[[nodiscard]] std::wstring UsbPrinterPath(int index) noexcept;

}  // namespace usbapi
