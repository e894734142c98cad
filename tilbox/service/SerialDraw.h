#pragma once
// CSerialDraw: the cash-drawer service object behind ISerialDraw, free of the COM shell. Every
// method runs on the control object's thread, returns S_OK (only a failed enable gives S_FALSE),
// and leaves its OPOS outcome in *pRC and ResultCode, the detail in ResultCodeExtended.
#include <windows.h>
#include <oaidl.h>

#include <string>

#include "DeviceConfig.h"
#include "DrawerDevice.h"
#include "EventDelivery.h"
#include "StatusMonitor.h"
#include "TraceLog.h"

namespace tilbox {

// What the service does to the outside world besides ports and COM calls; tests replace them.
struct ServiceSeams {
    TraceLog::DebugSink traceSink = &::OutputDebugStringA;
    DrawerDevice::Sleeper sleep = &::Sleep;
    StatusMonitor::Beeper beeper = &::Beep;
};

class CSerialDraw {
public:
    explicit CSerialDraw(const ServiceSeams& seams = {}) noexcept;
    ~CSerialDraw();
    CSerialDraw(const CSerialDraw&) = delete;
    CSerialDraw& operator=(const CSerialDraw&) = delete;

    // The COM object this service lives in: held across WaitForDrawerClose's message pump and
    // each event call, where the control object may let its last reference go.
    void SetLifetimeOwner(IUnknown* owner) noexcept;

    // Methods that are not noexcept throw std::bad_alloc only; the COM shell reports it through
    // this: OPOS_E_FAILURE in *pRC (when given) and ResultCode, and "- Failed:<method> <cause>".
    void FailAtBoundary(const char* method, const char* cause, long* pRC) noexcept;

    // Life cycle.
    HRESULT OpenService(BSTR deviceClass, BSTR deviceName, IDispatch* pDisptch, long* pRC);
    HRESULT GetOpenResult(long* pOpenResult) noexcept;
    HRESULT CloseService(long* pRC) noexcept;
    HRESULT ClaimDevice(long timeout, long* pRC) noexcept;
    HRESULT ReleaseDevice(long* pRC) noexcept;
    // The OPOS 1.0 names of the three above.
    HRESULT Close(long* pRC) noexcept;
    HRESULT Claim(long timeout, long* pRC) noexcept;
    HRESULT Release(long* pRC) noexcept;

    // Drawer.
    HRESULT OpenDrawer(long* pRC) noexcept;
    HRESULT WaitForDrawerClose(long beepTimeout, long beepFrenquency, long beepDuration, long beepDelay,
                               long* pRC) noexcept;

    // Properties by OPOS index.
    HRESULT GetPropertyNumber(long propIndex, long* pNumber) noexcept;
    HRESULT SetPropertyNumber(long propIndex, long number) noexcept;  // S_FALSE: enabling failed
    HRESULT GetPropertyString(long propIndex, BSTR* pString);
    HRESULT SetPropertyString(long propIndex, BSTR strString);

    // Health, freezing, and the operations this service does not support.
    HRESULT CheckHealth(long level, long* pRC);
    HRESULT COFreezeEvents(VARIANT_BOOL freeze, long* pRC) noexcept;
    HRESULT DirectIO(long command, long* pData, BSTR* pString, long* pRC) noexcept;
    HRESULT ResetStatistics(BSTR statisticsBuffer, long* pRC) noexcept;
    HRESULT RetrieveStatistics(BSTR* pStatisticsBuffer, long* pRC) noexcept;
    HRESULT UpdateStatistics(BSTR statisticsBuffer, long* pRC) noexcept;
    HRESULT CompareFirmwareVersion(BSTR firmwareFileName, long* pResult, long* pRC);
    HRESULT UpdateFirmware(BSTR firmwareFileName, long* pRC);

    // The DeviceEnabled property: S_FALSE when enabling failed.
    HRESULT SetDeviceEnabled(long number) noexcept;
    [[nodiscard]] bool EnableDevice(long enable) noexcept;

    // What the control object reads as properties.
    long State() const noexcept { return state_; }
    long ResultCode() const noexcept { return resultCode_; }
    long ResultCodeExtended() const noexcept { return resultCodeExtended_; }
    long OpenResult() const noexcept { return openResult_; }
    long Claimed() const noexcept { return claimed_; }
    long DeviceEnabled() const noexcept { return deviceEnabled_; }
    const std::string& DeviceName() const noexcept { return deviceName_; }
    const std::string& DeviceClass() const noexcept { return deviceClass_; }
    const std::string& DeviceDescription() const noexcept { return deviceDescription_; }
    const std::string& CheckHealthText() const noexcept { return checkHealthText_; }
    long BinaryConversion() const noexcept { return binaryConversion_; }

    const DeviceConfig& Config() const noexcept { return config_; }
    TraceLog& Trace() noexcept { return trace_; }
    DrawerDevice& Device() noexcept { return device_; }
    EventDelivery& Events() noexcept { return events_; }
    StatusMonitor& Monitor() noexcept { return monitor_; }
    IDispatch* ControlObject() const noexcept { return events_.ControlObject(); }
    bool EventsOpen() const noexcept { return events_.IsOpen(); }

private:
    // Every operation ends here: its result in ResultCode and *pRC (when given), its detail in
    // ResultCodeExtended, then its closing trace line, if any.
    void Complete(long* pRC, long result, long extended) noexcept;
    template <typename... Args>
    void Complete(long* pRC, long result, long extended, const char* line, Args... args) noexcept {
        Complete(pRC, result, extended);
        trace_.Line(line, args...);
    }
    // Completes with 105 and "- Failed:Device is disabled" when the device is disabled.
    [[nodiscard]] bool RefusedWhileDisabled(long* pRC) noexcept;
    // DirectIO, statistics and firmware after their entry line: 105 while disabled, else 106
    // with extended 10004 and okLine.
    void RefuseUnsupported(long* pRC, const char* okLine) noexcept;

    long state_ = 2;  // OPOS_S_IDLE
    long resultCode_ = 101;  // OPOS_E_CLOSED
    long resultCodeExtended_ = -1;
    long openResult_ = -1;
    long claimed_ = 0;
    long deviceEnabled_ = 0;
    std::string deviceName_;
    std::string deviceClass_;
    std::string deviceDescription_;
    std::string checkHealthText_;
    long binaryConversion_ = 0;  // OPOS_BC_NONE; stored and reported only

    IUnknown* owner_ = nullptr;  // not referenced: it owns this
    TraceLog trace_;
    DeviceConfig config_;
    DrawerDevice device_;
    EventDelivery events_;
    StatusMonitor monitor_;  // declared last: stopped before what it uses goes
};

}  // namespace tilbox
