/*
 * Drives a cash drawer through the printer's port, always on the port family that ModulePortFlag
 * gives. OpenPort finds the port index, then opens and configures the port, and records at most
 * one open of its own in held_; ClosePort gives that open back. Kick writes the ESC p bytes under
 * PortLock. CheckStatus, which the caller runs under PortLock, sends the status request, reads one
 * byte and stores the drawer state in drawerOpened_. It also sets or resets the waitForClose and
 * beep events that the monitor installs through SetDrawerEvents. portIndex_ and the drawer flags
 * are atomics because the status monitor thread reads them.
 */
#include "DrawerDevice.h"

#include "DrawerProtocol.h"
#include "OposCodes.h"
#include "PortCalls.h"
#include "PortFlag.h"
#include "PortLock.h"

namespace tilbox {
namespace {
// Kick sleeps this long while it still holds PortLock, so no status query reaches the port while
// the drawer pulse runs.
constexpr DWORD kKickSettleMs = 250;
// Only serial and parallel ports pause this long between the request and the read; USB reads at
// once.
constexpr DWORD kStatusReplyMs = 200;
}  // namespace

DrawerDevice::DrawerDevice(TraceLog& log, Sleeper sleep) noexcept : log_(log), sleep_(sleep) {}

int DrawerDevice::OpenPort(DeviceConfig& config) noexcept {
    const int family = ModulePortFlag();
    const int index = port::LookupIndex(family, config.Port, portIndex_);
    portIndex_ = index;
    log_.Line("- Open port _nPortIdex=%d", index);
    const PortHold wanted{family, index};
    // opensNow is false when this object already holds this exact family and index, for example
    // after a second enable with the same port name, so the port library's open count is not
    // raised twice.
    const bool opensNow = !(held_ && *held_ == wanted);
    if (opensNow && !port::Open(family, index)) {
        log_.Line("- Open port failure");
        return EXT_PORT_OPEN_FAILED;
    }
    if (!port::SetOptions(family, index, config)) {
        log_.Line(family == kUsbPort ? "- Usb_SetDeviceOption failure" : "- Set port option failure");
        // Only an open this call made goes: an enabled object's monitor keeps its port.
        if (opensNow) port::Close(family, index);
        return EXT_PORT_OPTIONS_REFUSED;
    }
    if (opensNow) {
        ClosePort();  // the port an earlier enable held, when the name changed since
        // Only families with a port library are recorded; for any other family Open opened
        // nothing, so there is nothing to close later.
        if (port::HasPort(family)) held_ = wanted;
    }
    return 0;
}

void DrawerDevice::ClosePort() noexcept {
    if (!held_) return;
    port::Close(held_->family, held_->index);
    held_.reset();
}

bool DrawerDevice::Kick(const DeviceConfig& config) noexcept {
    const KickCommand command = MakeKickCommand(config);
    PortLock::Hold hold;
    const int written = port::Write(ModulePortFlag(), portIndex_, command.data(), static_cast<int>(command.size()));
    // A short write returns without the settle pause; the Hold destructor still leaves PortLock.
    if (written != static_cast<int>(command.size())) return false;
    sleep_(kKickSettleMs);
    return true;
}

bool DrawerDevice::ReplyPause(HANDLE stop) noexcept {
    if (!stop) {
        sleep_(kStatusReplyMs);
        return true;
    }
    // Waits at most kStatusReplyMs and gives false only when the stop event was signalled within
    // that time.
    return ::WaitForSingleObject(stop, kStatusReplyMs) != WAIT_OBJECT_0;
}

std::optional<BYTE> DrawerDevice::QueryStatusByte(int family, HANDLE stop) noexcept {
    const int index = portIndex_;
    // Each attempt writes the request, pauses for serial and parallel, then tries to read one
    // byte; a reply on either attempt returns at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        (void)port::Write(family, index, kStatusRequest.data(), static_cast<int>(kStatusRequest.size()));
        if (family != kUsbPort && !ReplyPause(stop)) return std::nullopt;
        BYTE reply = 0;
        if (port::Read(family, index, &reply, 1) == 1) return reply;
        // The repeat would keep a disable waiting for one more unanswered read.
        if (attempt == 0 && stop && ::WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return std::nullopt;
    }
    return BYTE{0};  // the repeat's byte counts whatever its read returned: 0 when nothing came
}

bool DrawerDevice::CheckStatus(int openStatusPhase, HANDLE stop) noexcept {
    log_.Line("- CheckStatus:Enter");
    const int family = ModulePortFlag();
    // A family without a port yields status 0, which DrawerOpenFromStatus reads as open under
    // phase 0 and as closed under any other phase.
    const std::optional<BYTE> status = port::HasPort(family) ? QueryStatusByte(family, stop) : BYTE{0};
    if (!status) {
        log_.Line("- CheckStatus:Stopped");
        return false;
    }
    // The previous state is saved before the new value replaces it, so PrevDrawerOpened shows the
    // state before this query.
    prevDrawerOpened_ = drawerOpened_.load();
    drawerOpened_ = DrawerOpenFromStatus(*status, openStatusPhase);
    // When open, waitForClose is reset so WaitForDrawerClose keeps waiting; when closed, beep is
    // reset to silence the speaker and waitForClose is set to end the wait.
    if (drawerOpened_) {
        if (waitForClose_) ::ResetEvent(waitForClose_);
    } else {
        if (beep_) ::ResetEvent(beep_);
        if (waitForClose_) ::SetEvent(waitForClose_);
    }
    log_.Line("- CheckStatus(%d) ", drawerOpened_.load());
    return true;
}

void DrawerDevice::SetDrawerEvents(HANDLE waitForClose, HANDLE beep) noexcept {
    waitForClose_ = waitForClose;
    beep_ = beep;
}

}  // namespace tilbox
