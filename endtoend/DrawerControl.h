#pragma once
// Our OPOS cash-drawer control object (OposControls.dll, registered) as a program uses it, for
// end-to-end runs (see ControlOnThread), with every StatusUpdateEvent recorded through its
// connection point.
#include <windows.h>

#include <chrono>
#include <future>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ControlOnThread.h"
#include "EventAdvise.h"
#include "com_ptr.h"

namespace endtoend {

class DrawerControl : public ControlOnThread {
public:
    using Clock = std::chrono::steady_clock;

    DrawerControl();
    ~DrawerControl() override;

    long Claim(long timeout);
    long OpenDrawer();
    // Runs WaitForDrawerClose on the control thread; the future carries its result.
    std::future<long> StartWaitForDrawerClose(long timeout, long frequency, long duration, long delay);
    long Release();
    // Closes the service.
    long Close();
    // A number property by its OPOS index, a Boolean one as 1 or 0.
    long Number(long propertyIndex);

    std::vector<long> Updates() const;
    // When each update arrived.
    std::vector<Clock::time_point> UpdateTimes() const;
    bool WaitForUpdates(size_t count, std::chrono::milliseconds guard = std::chrono::seconds(20)) const;
    DWORD ThreadId() const { return thread_.Id(); }
    // The thread every update arrived on, 0 when none came or they differ.
    DWORD UpdateThread() const;

private:
    class StatusSink;

    std::unique_ptr<StatusSink> sink_;
    com::EventAdvise advise_;
};

// The ProgID the device key names, "" when it names none.
std::string ServiceProgId(const std::string& deviceName);

}  // namespace endtoend
