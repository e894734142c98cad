#include "SerialDraw.h"

#include <wrl/client.h>

#include "ConfigReader.h"
#include "OposCodes.h"
#include "PortLock.h"
#include "narrow_text.h"
#include "unique_resource.h"

namespace tilbox {
namespace {
constexpr char kServiceRoot[] = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
}  // namespace

CSerialDraw::CSerialDraw(const ServiceSeams& seams) noexcept
    : trace_(seams.traceSink),
      device_(trace_, seams.sleep),
      events_(trace_),
      monitor_(device_, events_, trace_, seams.beeper) {
    PortLock::AddUser();
    // A failure leaves the service working without events; the trace is still off here.
    (void)events_.EventInit();
}

CSerialDraw::~CSerialDraw() {
    // No thread may outlive the object, even when the control object forgot to close.
    if (DeviceEnabled == 1) (void)EnableDevice(0);
    PortLock::RemoveUser();
}

void CSerialDraw::SetLifetimeOwner(IUnknown* owner) noexcept {
    owner_ = owner;
    events_.SetLifetimeOwner(owner);
}

void CSerialDraw::FailAtBoundary(const char* method, const char* cause, long* pRC) noexcept {
    Finish(pRC, OPOS_E_FAILURE);
    ResultCodeExtended = 0;
    trace_.Line("- Failed:%s %s", method, cause);
}

void CSerialDraw::Finish(long* pRC, long result) noexcept {
    ResultCode = result;
    if (pRC) *pRC = result;
}

HRESULT CSerialDraw::OpenService(BSTR deviceClass, BSTR deviceName, IDispatch* pDisptch, long* pRC) {
    const std::string className = NarrowText(deviceClass);
    const std::string name = NarrowText(deviceName);
    Finish(pRC, OPOS_E_NOEXIST);
    ResultCodeExtended = 0;
    OpenResult = ORS_DEVICE_KEY_MISSING;

    const std::string path = kServiceRoot + className + "\\" + name;
    DeviceName = name;
    DeviceClass = className;

    unique_hkey key;
    const LONG error = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.put());
    if (error != ERROR_SUCCESS) {
        trace_.Line("-  Failed: sub device key no exist(%d)", static_cast<int>(ResultCode));
        trace_.Error(" Reg.Open error %d", static_cast<DWORD>(error));
        return S_OK;
    }

    ReadTraceSettings(key.get(), trace_);
    trace_.Line("+  OpenService(%s,%s, %s)", className.c_str(), name.c_str(), "pIDispatch");
    ReadDeviceDescription(key.get(), DeviceDescription, trace_);

    Finish(pRC, OPOS_E_ILLEGAL);
    OpenResult = OPOS_ORS_CONFIG;
    ResultCodeExtended = EXT_PORT_CONFIG;
    const ConfigFailure failure = ReadPortConfig(key.get(), config_, trace_);
    // A running monitor (an OpenService while enabled) goes on with the phase just read.
    monitor_.SetOpenStatusPhase(config_.OpenStatusPhase);
    switch (failure) {
    case ConfigFailure::None: break;
    case ConfigFailure::PortFlag: return S_OK;
    case ConfigFailure::Port:
    case ConfigFailure::UsbPhase: OpenResult = OPOS_ORS_NOPORT; return S_OK;
    case ConfigFailure::PortSetting: return S_OK;
    case ConfigFailure::Pulse: ResultCodeExtended = EXT_PULSE_CONFIG; return S_OK;
    }
    key.reset();

    OpenResult = OPOS_ORS_NOTSUPPORTED;
    ResultCodeExtended = EXT_NO_EVENT_METHOD;
    if (!events_.FindEventMethods(pDisptch)) {
        trace_.Line("-  Failed: CO Doesn't support all of initial release's event methods ");
        return S_OK;
    }

    events_.Open(pDisptch);
    Finish(pRC, OPOS_SUCCESS);
    ResultCodeExtended = 0;
    OpenResult = 0;
    trace_.Line("- OpenService:  ok");
    return S_OK;
}

HRESULT CSerialDraw::GetOpenResult(long* pOpenResult) noexcept {
    if (pOpenResult) *pOpenResult = OpenResult;
    trace_.Line("-  GetOpenResult:%d", static_cast<int>(OpenResult));
    return S_OK;
}

HRESULT CSerialDraw::ClaimDevice(long timeout, long* pRC) noexcept {
    trace_.Line("+ ClaimDevice(%d)", static_cast<int>(timeout));
    Finish(pRC, OPOS_E_ILLEGAL);
    ResultCodeExtended = 0;
    if (timeout < -1) {
        ResultCodeExtended = EXT_ARGUMENT_RANGE;
        trace_.Line("- Failed: Timeout= %d is invalid", static_cast<int>(timeout));
        return S_OK;
    }
    if (Claimed == 1) {
        trace_.Line("- Failed: device have claimed");
        Finish(pRC, OPOS_SUCCESS);
        return S_OK;
    }
    Claimed = 1;
    Finish(pRC, OPOS_SUCCESS);
    trace_.Line("- ClaimDevice: ok");
    return S_OK;
}

HRESULT CSerialDraw::ReleaseDevice(long* pRC) noexcept {
    trace_.Line("+ ReleaseDevice()");
    if (DeviceEnabled == 1) (void)EnableDevice(0);  // disabling never fails
    Claimed = 0;
    Finish(pRC, OPOS_SUCCESS);
    ResultCodeExtended = 0;
    trace_.Line("- ReleaseDevice:ok");
    return S_OK;
}

HRESULT CSerialDraw::CloseService(long* pRC) noexcept {
    trace_.Line("+ CloseService()");
    if (DeviceEnabled == 1) ReleaseDevice(pRC);
    if (Claimed == 1) ReleaseDevice(pRC);

    events_.PreCloseRelease();

    Finish(pRC, OPOS_SUCCESS);
    ResultCodeExtended = 0;
    // Closes only an open this object still holds: after the disable, or without an enable,
    // nothing is closed, so a second drawer on the same printer keeps its port.
    device_.ClosePort();
    trace_.Line("- CloseService:ok");
    return S_OK;
}

HRESULT CSerialDraw::Close(long* pRC) noexcept { return CloseService(pRC), S_OK; }
HRESULT CSerialDraw::Claim(long timeout, long* pRC) noexcept { return ClaimDevice(timeout, pRC), S_OK; }
HRESULT CSerialDraw::Release(long* pRC) noexcept { return ReleaseDevice(pRC), S_OK; }

HRESULT CSerialDraw::OpenDrawer(long* pRC) noexcept {
    trace_.Line("+ OpenDrawer() ");
    ResultCodeExtended = 0;
    Finish(pRC, OPOS_E_ILLEGAL);
    if (DeviceEnabled == 0) {
        Finish(pRC, OPOS_E_DISABLED);
        trace_.Line("- Failed:Device is disabled");
        return S_OK;
    }
    State = OPOS_S_BUSY;
    if (!device_.Kick(config_)) {
        ResultCodeExtended = EXT_KICK_SHORT;
        State = OPOS_S_IDLE;
        trace_.Line("- Failed:Open drawer timeout");
        return S_OK;
    }
    State = OPOS_S_IDLE;
    Finish(pRC, OPOS_SUCCESS);
    ResultCodeExtended = 0;
    trace_.Line("- OpenDrawer:ok");
    return S_OK;
}

HRESULT CSerialDraw::WaitForDrawerClose(long beepTimeout, long beepFrenquency, long beepDuration, long beepDelay,
                                        long* pRC) noexcept {
    trace_.Line("+ WaitForDrawerClose(%d,%d,%d,%d) ", static_cast<int>(beepTimeout),
                static_cast<int>(beepFrenquency), static_cast<int>(beepDuration), static_cast<int>(beepDelay));
    Finish(pRC, OPOS_E_DISABLED);
    ResultCodeExtended = 0;
    if (DeviceEnabled == 0) {
        trace_.Line("- Failed:Device is disabled");
        return S_OK;
    }
    // The pump runs the control object's handlers, which may let the last reference go.
    const Microsoft::WRL::ComPtr<IUnknown> keepAlive(owner_);
    Finish(pRC, OPOS_E_ILLEGAL);
    State = OPOS_S_BUSY;
    const StatusMonitor::WaitResult wait =
        monitor_.WaitForDrawerClose(beepTimeout, beepFrenquency, beepDuration, beepDelay);
    State = OPOS_S_IDLE;
    ResultCodeExtended = 0;
    switch (wait.end) {
    case StatusMonitor::WaitEnd::Closed:
        Finish(pRC, OPOS_SUCCESS);
        trace_.Line("- WaitForDrawerClose:ok");
        break;
    // The drawer may still be open: never report these as success.
    case StatusMonitor::WaitEnd::Quit:
        Finish(pRC, OPOS_E_FAILURE);
        trace_.Line("- Failed:WM_QUIT while waiting for the drawer");
        break;
    case StatusMonitor::WaitEnd::Stopped:
        Finish(pRC, OPOS_E_FAILURE);
        trace_.Line("- Failed:Device disabled while waiting for the drawer");
        break;
    case StatusMonitor::WaitEnd::Failed:
        Finish(pRC, OPOS_E_FAILURE);
        trace_.Error("- Failed:Wait for the drawer %lu\n    %s", wait.error);
        break;
    }
    return S_OK;
}

HRESULT CSerialDraw::SetDeviceEnabled(long number) noexcept {
    ResultCode = OPOS_SUCCESS;
    ResultCodeExtended = 0;
    trace_.Line("- DeviceEnabled=%d", static_cast<int>(number));
    return EnableDevice(number) ? S_OK : S_FALSE;
}

bool CSerialDraw::EnableDevice(long enable) noexcept {
    ResultCode = OPOS_E_ILLEGAL;
    if (enable) {
        if (const int extended = device_.OpenPort(config_)) {
            ResultCodeExtended = extended;
            return false;
        }
        if (DeviceEnabled == 1) {
            ResultCode = OPOS_SUCCESS;
            ResultCodeExtended = 0;
            return true;
        }
        DeviceEnabled = 1;
        trace_.Line("- DeviceEnabled=%d", 1);
        // A failure here leaves the device enabled with what was created; a disable frees it.
        if (!monitor_.Start()) return false;
    } else {
        if (DeviceEnabled == 0) {
            ResultCode = OPOS_SUCCESS;
            ResultCodeExtended = 0;
            return true;
        }
        DeviceEnabled = 0;
        trace_.Line("- DeviceEnabled=%d", 0);
        monitor_.Stop();
        device_.ClosePort();
    }
    ResultCode = OPOS_SUCCESS;
    ResultCodeExtended = 0;
    return true;
}

}  // namespace tilbox
