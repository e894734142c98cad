#pragma once
// Our OPOS cash-drawer control object (OposControls.dll, registered) as a program uses it, for
// end-to-end runs: created by its CLSID on a thread with a message loop, called late-bound by
// OPOS member name, and every StatusUpdateEvent recorded through its connection point. The
// control loads the service object the device key names.
#include <windows.h>

#include <chrono>
#include <future>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ControlThread.h"
#include "EventAdvise.h"
#include "com_ptr.h"

namespace endtoend {

class DrawerControl {
public:
    using Clock = std::chrono::steady_clock;

    DrawerControl();
    ~DrawerControl();  // closes the service when still open
    DrawerControl(const DrawerControl&) = delete;
    DrawerControl& operator=(const DrawerControl&) = delete;

    // Opens the device HKLM\...\CashDrawer\<deviceName>; the OPOS result, or
    // OPOS_E_NOSERVICE when the control object could not be created (see CreateResult).
    long Open(const std::string& deviceName);
    long Claim(long timeout);
    // Sets DeviceEnabled; the ResultCode that follows.
    long SetEnabled(bool enabled);
    long OpenDrawer();
    // Runs WaitForDrawerClose on the control thread; the future carries its result.
    std::future<long> StartWaitForDrawerClose(long timeout, long frequency, long duration, long delay);
    long Release();
    // Closes the service and lets the object go.
    long Close();
    // A number property by its OPOS index, a Boolean one as 1 or 0.
    long Number(long propertyIndex);

    HRESULT CreateResult() const { return created_; }
    std::vector<long> Updates() const;
    // When each update arrived.
    std::vector<Clock::time_point> UpdateTimes() const;
    bool WaitForUpdates(size_t count, std::chrono::milliseconds guard = std::chrono::seconds(20)) const;
    DWORD ThreadId() const { return thread_.Id(); }
    // The thread every update arrived on, 0 when none came or they differ.
    DWORD UpdateThread() const;

private:
    class StatusSink;

    template <typename Call>
    long OnThread(Call call);
    long Method(const wchar_t* name, std::initializer_list<VARIANT> args);

    testsupport::ControlThread thread_;
    com_ptr<IDispatch> control_;  // touched on the control thread only
    std::unique_ptr<StatusSink> sink_;
    com::EventAdvise advise_;
    HRESULT created_ = S_OK;
};

// The ProgID the device key names, "" when it names none.
std::string ServiceProgId(const std::string& deviceName);

}  // namespace endtoend
