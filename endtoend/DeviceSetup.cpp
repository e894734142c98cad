#include "DeviceSetup.h"

namespace endtoend {

namespace {

// The serial values of a drawer on the port, and the ProgID a control object creates.
void WriteServiceOnPort(const testsupport::DeviceKey& key, const char* progId, const HostPort& port, DWORD baudRate) {
    key.WriteSerialDrawer();
    key.SetText("", progId);
    key.SetDword("TraceFlag", 0);
    key.SetDword("PortFlag", port.portFlag);
    key.SetText("Port", port.name);
    key.SetDword("BaudRate", baudRate);
}

}  // namespace

void WriteTilboxDevice(const testsupport::DeviceKey& key, const HostPort& port, DWORD openStatusPhase,
                       DWORD baudRate) {
    WriteServiceOnPort(key, "ROVOZ.Tilbox", port, baudRate);
    key.SetDword("OpenStatusPhase", openStatusPhase);
}

void WriteReceiptPrinterDevice(const testsupport::DeviceKey& key, const HostPort& port, DWORD baudRate) {
    WriteServiceOnPort(key, "ROVOZ.ReceiptPrinter", port, baudRate);
}

}  // namespace endtoend
