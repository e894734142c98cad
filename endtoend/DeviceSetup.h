#pragma once
// The device key an installer writes for Tilbox on the host's end of the printer cable.
#include <windows.h>

#include "TestSupport.h"

namespace endtoend {

struct HostPort {
    const char* name;  // the device key's Port
    DWORD portFlag;
};
constexpr HostPort kSerial{"COM14", 0};
constexpr HostPort kParallel{"LPT8", 1};

// A complete key for the port: Tilbox's ProgID, the given OpenStatusPhase and line speed,
// 8N1, the default pulse, no trace.
void WriteTilboxDevice(const testsupport::DeviceKey& key, const HostPort& port, DWORD openStatusPhase,
                       DWORD baudRate = 9600);

// The receipt printer service's key (a key below POSPrinter) for the same port, with the same
// serial values as Tilbox's.
void WriteReceiptPrinterDevice(const testsupport::DeviceKey& key, const HostPort& port, DWORD baudRate = 9600);

}  // namespace endtoend
