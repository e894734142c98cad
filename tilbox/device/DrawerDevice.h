#pragma once
// The drawer as seen through the printer's port: opening the port, kicking the drawer and
// querying its switch. Every call goes to the port family of the module-wide PortFlag.
#include <windows.h>

#include <atomic>
#include <optional>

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
    // code of the failure: 10009 open failed, 10010 options refused (an open this call made
    // is closed again).
    // The object holds at most one open of its port, and the port libraries count opens: two
    // drawers on one printer share its port. A second enable on the port it holds opens
    // nothing more; a refused option call keeps a hold that an earlier enable made.
    [[nodiscard]] int OpenPort(DeviceConfig& config) noexcept;
    // Closes the open this object holds, if any: the close after a disable and a close without
    // enable reach no port library, so they cannot close another object's port.
    void ClosePort() noexcept;
    bool HoldsPort() const noexcept { return held_.has_value(); }

    // Writes the kick and waits the pulse out, under PortLock. False when the write fell short.
    [[nodiscard]] bool Kick(const DeviceConfig& config) noexcept;

    // One status query; the caller holds PortLock. Updates DrawerOpened and the two events
    // (when set): open clears waitForClose; closed clears beep and sets waitForClose.
    // With a stop event (the monitor's), a query that is told to stop goes no further than
    // the step under way: the reply pause ends at once, and an unanswered read is not asked
    // again. Such a query changes nothing and gives false. A read under way is waited out:
    // the port libraries offer no way to cut it short.
    bool CheckStatus(int openStatusPhase, HANDLE stop = nullptr) noexcept;
    void SetDrawerEvents(HANDLE waitForClose, HANDLE beep) noexcept;

private:
    // The status byte; none when the stop came first.
    [[nodiscard]] std::optional<BYTE> QueryStatusByte(int family, HANDLE stop) noexcept;
    // The reply pause; false when the stop came during it.
    [[nodiscard]] bool ReplyPause(HANDLE stop) noexcept;

    struct PortHold {
        int family;
        int index;
        bool operator==(const PortHold& other) const noexcept {
            return family == other.family && index == other.index;
        }
    };

    TraceLog& log_;
    Sleeper sleep_;
    // USB keeps it; serial and parallel look it up at each enable. Read by the status monitor.
    std::atomic<int> portIndex_{1};
    std::optional<PortHold> held_;  // the open this object made and has not closed; control thread only
    std::atomic<int> drawerOpened_{0};
    std::atomic<int> prevDrawerOpened_{0};
    HANDLE waitForClose_ = nullptr;
    HANDLE beep_ = nullptr;
};

}  // namespace tilbox
