#include "DrawerDevice.h"

#include "DrawerProtocol.h"
#include "OposCodes.h"
#include "PortCalls.h"
#include "PortFlag.h"
#include "PortLock.h"

namespace tilbox {
namespace {
constexpr DWORD kKickSettleMs = 250;
constexpr DWORD kStatusReplyMs = 200;
}  // namespace

DrawerDevice::DrawerDevice(TraceLog& log, Sleeper sleep) noexcept : log_(log), sleep_(sleep) {}

int DrawerDevice::OpenPort(DeviceConfig& config) noexcept {
    const int family = ModulePortFlag();
    portIndex_ = port::LookupIndex(family, config.Port, portIndex_);
    log_.Line("- Open port _nPortIdex=%d", portIndex_);
    if (!port::Open(family, portIndex_)) {
        log_.Line("- Open port failure");
        return EXT_PORT_OPEN_FAILED;
    }
    if (!port::SetOptions(family, portIndex_, config)) {
        log_.Line(family == kUsbPort ? "- Usb_SetDeviceOption failure" : "- Set port option failure");
        port::Close(family, portIndex_);
        return EXT_PORT_OPTIONS_REFUSED;
    }
    return 0;
}

void DrawerDevice::ClosePort() noexcept { port::Close(ModulePortFlag(), portIndex_); }

bool DrawerDevice::Kick(const DeviceConfig& config) noexcept {
    const KickCommand command = MakeKickCommand(config);
    PortLock::Hold hold;
    const int written = port::Write(ModulePortFlag(), portIndex_, command.data(), static_cast<int>(command.size()));
    if (written != static_cast<int>(command.size())) return false;
    sleep_(kKickSettleMs);
    return true;
}

int DrawerDevice::QueryStatusByte(int family) noexcept {
    for (int attempt = 0; attempt < 2; ++attempt) {
        (void)port::Write(family, portIndex_, kStatusRequest.data(), static_cast<int>(kStatusRequest.size()));
        if (family != kUsbPort) sleep_(kStatusReplyMs);
        BYTE reply = 0;
        const int got = port::Read(family, portIndex_, &reply, 1);
        // The repeat's byte counts whatever its read returned: 0 when nothing came.
        if (got == 1 || attempt == 1) return got == 1 ? reply : 0;
    }
    return 0;
}

void DrawerDevice::CheckStatus(int openStatusPhase) noexcept {
    log_.Line("- CheckStatus:Enter");
    prevDrawerOpened_ = drawerOpened_.load();
    const int family = ModulePortFlag();
    const BYTE status = port::HasPort(family) ? static_cast<BYTE>(QueryStatusByte(family)) : 0;
    drawerOpened_ = DrawerOpenFromStatus(status, openStatusPhase);
    if (drawerOpened_) {
        if (waitForClose_) ::ResetEvent(waitForClose_);
    } else {
        if (beep_) ::ResetEvent(beep_);
        if (waitForClose_) ::SetEvent(waitForClose_);
    }
    log_.Line("- CheckStatus(%d) ", drawerOpened_.load());
}

void DrawerDevice::SetDrawerEvents(HANDLE waitForClose, HANDLE beep) noexcept {
    waitForClose_ = waitForClose;
    beep_ = beep;
}

}  // namespace tilbox
