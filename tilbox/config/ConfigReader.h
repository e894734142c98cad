#pragma once
// Reads the device key's values in their fixed order, logging each failure as the trace
// expects; the first required value that cannot be read ends the reading.
#include <windows.h>

#include <string>

#include "DeviceConfig.h"
#include "TraceLog.h"

namespace tilbox {

// TraceFlag, then TraceFile and TraceFileSize for a level above 1. Never fails.
void ReadTraceSettings(HKEY key, TraceLog& log);

// DeviceDesc; on failure the description stays as it was. Never fails the open.
void ReadDeviceDescription(HKEY key, std::string& description, TraceLog& log);

// Which required value stopped the reading.
enum class ConfigFailure {
    None,
    PortFlag,      // PortFlag itself
    Port,          // Port (serial, parallel)
    PortSetting,   // BaudRate .. InputTime
    Pulse,         // PulseOnTime, PulseOffTime, ConnectorPinNo, OpenStatusPhase (serial, parallel)
    UsbPhase,      // OpenStatusPhase (USB)
};

// PortFlag (stored module-wide) and, by its family, the port values.
[[nodiscard]] ConfigFailure ReadPortConfig(HKEY key, DeviceConfig& config, TraceLog& log);

}  // namespace tilbox
