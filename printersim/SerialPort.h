#pragma once
// The printer's end of the serial cable, with plain Win32 calls only: no modem-line calls,
// which fail on Wine's pty-backed ports.
#include <windows.h>

#include <cstdint>
#include <string>

#include "unique_resource.h"

namespace printersim {

class SerialPort {
public:
    // Opens COMn at `baud` 8N1 without flow control; reads return as soon as bytes are there,
    // or after `readTimeoutMs` with none. Returns 0 or the Win32 error.
    [[nodiscard]] DWORD Open(const std::string& name, DWORD baud, DWORD readTimeoutMs) noexcept;
    [[nodiscard]] bool Read(uint8_t* buffer, DWORD size, DWORD& got) noexcept;
    [[nodiscard]] bool Write(const uint8_t* data, DWORD size) noexcept;

private:
    unique_file file_;
};

}  // namespace printersim
