/*
 * Opens a COM port as a Win32 file, sets it to 8N1 with no flow control and short read timeouts,
 * and reads and writes it synchronously. Open stores the handle only after every setting succeeds,
 * so a failed Open leaves file_ as it was.
 */
#include "SerialPort.h"

namespace printersim {

DWORD SerialPort::Open(const std::string& name, DWORD baud, DWORD readTimeoutMs) noexcept {
    const std::string path = "\\\\.\\" + name;
    unique_file file(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    if (!file) return ::GetLastError();

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(file.get(), &dcb)) return ::GetLastError();
    dcb.BaudRate = baud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    if (!::SetCommState(file.get(), &dcb)) return ::GetLastError();

    // MAXDWORD/MAXDWORD/constant: return with whatever has come, waiting at most the constant
    // for the first byte, so the reading thread notices a stop request in time.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = readTimeoutMs;
    // With no multiplier, each write is capped at about one second.
    timeouts.WriteTotalTimeoutConstant = 1000;
    if (!::SetCommTimeouts(file.get(), &timeouts)) return ::GetLastError();
    if (!::PurgeComm(file.get(), PURGE_RXCLEAR | PURGE_TXCLEAR)) return ::GetLastError();

    file_ = std::move(file);
    return 0;
}

bool SerialPort::Read(uint8_t* buffer, DWORD size, DWORD& got) noexcept {
    got = 0;
    // A timeout with nothing received still returns true, with got set to 0.
    return ::ReadFile(file_.get(), buffer, size, &got, nullptr) != FALSE;
}

bool SerialPort::Write(const uint8_t* data, DWORD size) noexcept {
    DWORD written = 0;
    // A partial write counts as a failure.
    return ::WriteFile(file_.get(), data, size, &written, nullptr) && written == size;
}

}  // namespace printersim
