/*
 * Implements the service's life cycle and drawer operations on top of DrawerDevice, EventDelivery
 * and StatusMonitor. OpenService turns the device's registry key into trace settings, a
 * description and config_, then looks up the control object's event methods. Enabling opens the
 * port and starts the monitor; disabling stops the monitor and then closes the port, so config_
 * must be filled by OpenService before any enable. Most operations preset a failure code with
 * Complete before each risky step and overwrite it with success only at the end, so an early
 * return leaves the failure that applies.
 */
#include "SerialDraw.h"

#include <wrl/client.h>

#include "ConfigReader.h"
#include "OposCodes.h"
#include "PortLock.h"
#include "narrow_text.h"
#include "unique_resource.h"

namespace tilbox {
namespace {
// Opened under HKEY_LOCAL_MACHINE: class "CashDrawer" with name "Drawer1" gives
// "SOFTWARE\OLEforRetail\ServiceOPOS\CashDrawer\Drawer1".
constexpr char kServiceRoot[] = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
}  // namespace

// Members are built in declaration order, so trace_, device_ and events_ exist before monitor_
// takes references to them.
CSerialDraw::CSerialDraw(const ServiceSeams& seams) noexcept
    : trace_(seams.traceSink),
      device_(trace_, seams.sleep),
      events_(trace_),
      monitor_(device_, events_, trace_, seams.beeper) {
    // Counted once per object and paired with RemoveUser in the destructor.
    PortLock::AddUser();
    // A failure leaves the service working without events; the trace is still off here.
    (void)events_.EventInit();
}

CSerialDraw::~CSerialDraw() {
    // No thread may outlive the object, even when the control object forgot to close.
    if (deviceEnabled_ == 1) (void)EnableDevice(0);
    PortLock::RemoveUser();
}

void CSerialDraw::SetLifetimeOwner(IUnknown* owner) noexcept {
    owner_ = owner;
    events_.SetLifetimeOwner(owner);
}

void CSerialDraw::FailAtBoundary(const char* method, const char* cause, long* pRC) noexcept {
    Complete(pRC, OPOS_E_FAILURE, 0, "- Failed:%s %s", method, cause);
}

void CSerialDraw::Complete(long* pRC, long result, long extended) noexcept {
    resultCode_ = result;
    if (pRC) *pRC = result;
    resultCodeExtended_ = extended;
}

// Any nonzero deviceEnabled_ counts as enabled.
bool CSerialDraw::RefusedWhileDisabled(long* pRC) noexcept {
    if (deviceEnabled_ != 0) return false;
    Complete(pRC, OPOS_E_DISABLED, 0, "- Failed:Device is disabled");
    return true;
}

HRESULT CSerialDraw::OpenService(BSTR deviceClass, BSTR deviceName, IDispatch* pDisptch, long* pRC) {
    const std::string className = NarrowText(deviceClass);
    const std::string name = NarrowText(deviceName);
    // Each step below leaves the codes its own failure reports.
    Complete(pRC, OPOS_E_NOEXIST, 0);
    openResult_ = ORS_DEVICE_KEY_MISSING;

    const std::string path = kServiceRoot + className + "\\" + name;
    // Stored before the key check, so DeviceName and DeviceClass read back even after a failed
    // open.
    deviceName_ = name;
    deviceClass_ = className;

    unique_hkey key;
    const LONG error = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.put());
    if (error != ERROR_SUCCESS) {
        trace_.Line("-  Failed: sub device key no exist(%d)", static_cast<int>(resultCode_));
        trace_.Error(" Reg.Open error %d", static_cast<DWORD>(error));
        return S_OK;
    }

    // Read first, so the entry line and the configuration reads below follow this device's trace
    // settings.
    ReadTraceSettings(key.get(), trace_);
    trace_.Line("+  OpenService(%s,%s, %s)", className.c_str(), name.c_str(), "pIDispatch");
    ReadDeviceDescription(key.get(), deviceDescription_, trace_);

    // Preset for the configuration step; the cases refine it: Port and UsbPhase give
    // OPOS_ORS_NOPORT, Pulse gives EXT_PULSE_CONFIG, and PortFlag and PortSetting keep the preset.
    Complete(pRC, OPOS_E_ILLEGAL, EXT_PORT_CONFIG);
    openResult_ = OPOS_ORS_CONFIG;
    const ConfigFailure failure = ReadPortConfig(key.get(), config_, trace_);
    // A running monitor (an OpenService while enabled) goes on with the phase just read.
    monitor_.SetOpenStatusPhase(config_.OpenStatusPhase);
    switch (failure) {
    case ConfigFailure::None: break;
    case ConfigFailure::PortFlag: return S_OK;
    case ConfigFailure::Port:
    case ConfigFailure::UsbPhase: openResult_ = OPOS_ORS_NOPORT; return S_OK;
    case ConfigFailure::PortSetting: return S_OK;
    case ConfigFailure::Pulse: resultCodeExtended_ = EXT_PULSE_CONFIG; return S_OK;
    }
    // Closed before the event lookup; on the earlier returns unique_hkey closes it.
    key.reset();

    openResult_ = OPOS_ORS_NOTSUPPORTED;
    resultCodeExtended_ = EXT_NO_EVENT_METHOD;
    if (!events_.FindEventMethods(pDisptch)) {
        trace_.Line("-  Failed: CO Doesn't support all of initial release's event methods ");
        return S_OK;
    }

    // Reached only when every step passed; openResult_ 0 marks a successful open.
    events_.Open(pDisptch);
    openResult_ = 0;
    Complete(pRC, OPOS_SUCCESS, 0, "- OpenService:  ok");
    return S_OK;
}

HRESULT CSerialDraw::GetOpenResult(long* pOpenResult) noexcept {
    if (pOpenResult) *pOpenResult = openResult_;
    trace_.Line("-  GetOpenResult:%d", static_cast<int>(openResult_));
    return S_OK;
}

// The timeout is only range-checked (-1 and above pass); the claim never waits.
HRESULT CSerialDraw::ClaimDevice(long timeout, long* pRC) noexcept {
    trace_.Line("+ ClaimDevice(%d)", static_cast<int>(timeout));
    if (timeout < -1) {
        Complete(pRC, OPOS_E_ILLEGAL, EXT_ARGUMENT_RANGE, "- Failed: Timeout= %d is invalid", static_cast<int>(timeout));
        return S_OK;
    }
    // A second claim succeeds, though its line says it failed.
    if (claimed_ == 1) {
        Complete(pRC, OPOS_SUCCESS, 0, "- Failed: device have claimed");
        return S_OK;
    }
    claimed_ = 1;
    Complete(pRC, OPOS_SUCCESS, 0, "- ClaimDevice: ok");
    return S_OK;
}

// Disabling first stops the monitor and closes the port; the release succeeds even when nothing
// was claimed.
HRESULT CSerialDraw::ReleaseDevice(long* pRC) noexcept {
    trace_.Line("+ ReleaseDevice()");
    if (deviceEnabled_ == 1) (void)EnableDevice(0);  // disabling never fails
    claimed_ = 0;
    Complete(pRC, OPOS_SUCCESS, 0, "- ReleaseDevice:ok");
    return S_OK;
}

HRESULT CSerialDraw::CloseService(long* pRC) noexcept {
    trace_.Line("+ CloseService()");
    // The first ReleaseDevice also clears claimed_, so the second runs only for a device claimed
    // but not enabled; each overwrites *pRC.
    if (deviceEnabled_ == 1) ReleaseDevice(pRC);
    if (claimed_ == 1) ReleaseDevice(pRC);

    // Runs after the disable above has stopped the monitor, so no new delivery starts while events
    // are closed.
    events_.PreCloseRelease();

    // Closes only an open this object still holds: after the disable, or without an enable,
    // nothing is closed, so a second drawer on the same printer keeps its port.
    Complete(pRC, OPOS_SUCCESS, 0);
    device_.ClosePort();
    trace_.Line("- CloseService:ok");
    return S_OK;
}

// The comma operator drops the inner result; these always return S_OK.
HRESULT CSerialDraw::Close(long* pRC) noexcept { return CloseService(pRC), S_OK; }
HRESULT CSerialDraw::Claim(long timeout, long* pRC) noexcept { return ClaimDevice(timeout, pRC), S_OK; }
HRESULT CSerialDraw::Release(long* pRC) noexcept { return ReleaseDevice(pRC), S_OK; }

HRESULT CSerialDraw::OpenDrawer(long* pRC) noexcept {
    trace_.Line("+ OpenDrawer() ");
    if (RefusedWhileDisabled(pRC)) return S_OK;
    Complete(pRC, OPOS_E_ILLEGAL, 0);
    // BUSY only for the length of Kick; it returns to IDLE whether or not the kick worked.
    state_ = OPOS_S_BUSY;
    const bool kicked = device_.Kick(config_);
    state_ = OPOS_S_IDLE;
    if (!kicked) Complete(pRC, OPOS_E_ILLEGAL, EXT_KICK_SHORT, "- Failed:Open drawer timeout");
    else Complete(pRC, OPOS_SUCCESS, 0, "- OpenDrawer:ok");
    return S_OK;
}

HRESULT CSerialDraw::WaitForDrawerClose(long beepTimeout, long beepFrenquency, long beepDuration, long beepDelay,
                                        long* pRC) noexcept {
    trace_.Line("+ WaitForDrawerClose(%d,%d,%d,%d) ", static_cast<int>(beepTimeout),
                static_cast<int>(beepFrenquency), static_cast<int>(beepDuration), static_cast<int>(beepDelay));
    if (RefusedWhileDisabled(pRC)) return S_OK;
    // The pump runs the control object's handlers, which may let the last reference go.
    const Microsoft::WRL::ComPtr<IUnknown> keepAlive(owner_);
    Complete(pRC, OPOS_E_ILLEGAL, 0);
    state_ = OPOS_S_BUSY;
    const StatusMonitor::WaitResult wait =
        monitor_.WaitForDrawerClose(beepTimeout, beepFrenquency, beepDuration, beepDelay);
    state_ = OPOS_S_IDLE;
    switch (wait.end) {
    case StatusMonitor::WaitEnd::Closed:
        Complete(pRC, OPOS_SUCCESS, 0, "- WaitForDrawerClose:ok");
        break;
    // The drawer may still be open: never report these as success.
    case StatusMonitor::WaitEnd::Quit:
        Complete(pRC, OPOS_E_FAILURE, 0, "- Failed:WM_QUIT while waiting for the drawer");
        break;
    case StatusMonitor::WaitEnd::Stopped:
        Complete(pRC, OPOS_E_FAILURE, 0, "- Failed:Device disabled while waiting for the drawer");
        break;
    case StatusMonitor::WaitEnd::Failed:
        Complete(pRC, OPOS_E_FAILURE, 0);
        trace_.Error("- Failed:Wait for the drawer %lu\n    %s", wait.error);
        break;
    }
    return S_OK;
}

// Codes are reset before EnableDevice; a change also gets EnableDevice's own line, so it shows
// twice.
HRESULT CSerialDraw::SetDeviceEnabled(long number) noexcept {
    Complete(nullptr, OPOS_SUCCESS, 0);
    trace_.Line("- DeviceEnabled=%d", static_cast<int>(number));
    return EnableDevice(number) ? S_OK : S_FALSE;
}

// Any nonzero enable counts as enable. OpenPort runs even when already enabled, and a nonzero
// return is the extended code; the already-enabled case then succeeds without a second monitor
// start.
bool CSerialDraw::EnableDevice(long enable) noexcept {
    resultCode_ = OPOS_E_ILLEGAL;
    if (enable) {
        if (const int extended = device_.OpenPort(config_)) {
            Complete(nullptr, OPOS_E_ILLEGAL, extended);
            return false;
        }
        if (deviceEnabled_ == 1) {
            Complete(nullptr, OPOS_SUCCESS, 0);
            return true;
        }
        deviceEnabled_ = 1;
        trace_.Line("- DeviceEnabled=%d", 1);
        // A failure here leaves the device enabled with what was created; a disable frees it.
        if (!monitor_.Start()) return false;
    } else {
        if (deviceEnabled_ == 0) {
            Complete(nullptr, OPOS_SUCCESS, 0);
            return true;
        }
        deviceEnabled_ = 0;
        trace_.Line("- DeviceEnabled=%d", 0);
        // The monitor stops before the port closes, so its thread no longer touches the port.
        monitor_.Stop();
        device_.ClosePort();
    }
    Complete(nullptr, OPOS_SUCCESS, 0);
    return true;
}

}  // namespace tilbox
