#pragma once
// The drawer as seen through the printer's port: opening the port, kicking the drawer and
// querying its switch. Every call goes to the port family of the module-wide PortFlag.
#include <windows.h>

#include <atomic>

#include "DeviceConfig.h"
#include "TraceLog.h"

namespace tilbox {

class DrawerDevice {
public:
    using Sleeper = void(WINAPI*)(DWORD);

    explicit DrawerDevice(TraceLog& log, Sleeper sleep = &::Sleep) noexcept;

    int PortIndex() const noexcept { return portIndex_; }
    int DrawerOpened() const noexcept { return drawerOpened_; }
    int PrevDrawerOpened() const noexcept { return prevDrawerOpened_; }

    // Index lookup, open and options, with their trace lines. Returns 0, or the extended
    // code of the failure: 10009 open failed, 10010 options refused (port closed again).
    [[nodiscard]] int OpenPort(DeviceConfig& config) noexcept;
    void ClosePort() noexcept;

    // Writes the kick and waits the pulse out, under PortLock. False when the write fell short.
    [[nodiscard]] bool Kick(const DeviceConfig& config) noexcept;

    // One status query; the caller holds PortLock. Updates DrawerOpened and the two events
    // (when set): open clears waitForClose; closed clears beep and sets waitForClose.
    void CheckStatus(int openStatusPhase) noexcept;
    void SetDrawerEvents(HANDLE waitForClose, HANDLE beep) noexcept;

private:
    [[nodiscard]] int QueryStatusByte(int family) noexcept;

    TraceLog& log_;
    Sleeper sleep_;
    int portIndex_ = 1;  // USB keeps it; serial and parallel look it up at each enable
    std::atomic<int> drawerOpened_{0};
    std::atomic<int> prevDrawerOpened_{0};
    HANDLE waitForClose_ = nullptr;
    HANDLE beep_ = nullptr;
};

}  // namespace tilbox
