#pragma once
// The port library calls of the family that PortFlag selects: CommApi (0), LptApi (1),
// UsbApi (2). Any other family has no port: opening and setting up succeed, a write counts as
// complete, and a read yields nothing.
#include <windows.h>

#include <string>

#include "DeviceConfig.h"

namespace tilbox::port {

// Serial and parallel look the name up; other families keep the current index.
int LookupIndex(int family, const std::string& name, int currentIndex) noexcept;
[[nodiscard]] bool Open(int family, int index) noexcept;
// Stores the family's fixed time-outs in config.OutputTime/InputTime, then sets the options.
[[nodiscard]] bool SetOptions(int family, int index, DeviceConfig& config) noexcept;
int Write(int family, int index, const BYTE* bytes, int count) noexcept;
int Read(int family, int index, BYTE* bytes, int count) noexcept;
void Close(int family, int index) noexcept;

bool HasPort(int family) noexcept;

}  // namespace tilbox::port
