#pragma once
// A cash-drawer control object of our own for end-to-end runs: it lives on a thread with a
// message loop, creates the service object named by the ProgID in the device's registry
// key (as an installed control object does), drives it through ISerialDraw and records
// every SOStatusUpdate it receives.
#include <windows.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "ControlThread.h"
#include "Tilbox_h.h"

namespace endtoend {

class DrawerControl {
public:
    using Clock = std::chrono::steady_clock;

    DrawerControl();
    ~DrawerControl();  // closes the service when still open
    DrawerControl(const DrawerControl&) = delete;
    DrawerControl& operator=(const DrawerControl&) = delete;

    // Creates the service object of HKLM\...\CashDrawer\<deviceName> and opens it; the
    // OPOS result, or OPOS_E_NOSERVICE when the object cannot be created (see CreateResult).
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
    template <typename Call>
    long OnThread(Call call);

    testsupport::ControlThread thread_;
    testsupport::RecordingControlObject events_;
    ISerialDraw* service_ = nullptr;  // touched on the control thread only
    HRESULT created_ = S_OK;
    mutable std::mutex timesLock_;
    std::vector<Clock::time_point> updateTimes_;
};

// The ProgID the device key names, "" when it names none.
std::string ServiceProgId(const std::string& deviceName);

}  // namespace endtoend
