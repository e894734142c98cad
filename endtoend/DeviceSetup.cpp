#include "DeviceSetup.h"

namespace endtoend {

void WriteTilboxDevice(const testsupport::DeviceKey& key, const HostPort& port, DWORD openStatusPhase,
                       DWORD baudRate) {
    key.WriteSerialDrawer();
    key.SetText("", "ROVOZ.Tilbox");  // the ProgID a control object creates
    key.SetDword("TraceFlag", 0);
    key.SetDword("PortFlag", port.portFlag);
    key.SetText("Port", port.name);
    key.SetDword("BaudRate", baudRate);
    key.SetDword("OpenStatusPhase", openStatusPhase);
}

}  // namespace endtoend
