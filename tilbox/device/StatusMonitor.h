#pragma once
// The two threads of an enabled drawer: StatusProc queries the drawer over and over and hands
// every change to the event delivery; BeepProc sounds the speaker while a drawer is left open
// past WaitForDrawerClose's time-out. Owns the four events and both threads.
#include <windows.h>

#include <atomic>
#include <optional>

#include "DrawerDevice.h"
#include "EventDelivery.h"
#include "TraceLog.h"
#include "unique_resource.h"

namespace tilbox {

class StatusMonitor {
public:
    // Sounds one tone and returns when it ends; ::Beep in the product.
    using Beeper = BOOL(WINAPI*)(DWORD frequency, DWORD duration);

    StatusMonitor(DrawerDevice& device, EventDelivery& delivery, TraceLog& log, Beeper beeper = &::Beep) noexcept;
    ~StatusMonitor();
    StatusMonitor(const StatusMonitor&) = delete;
    StatusMonitor& operator=(const StatusMonitor&) = delete;

    // Creates the events and threads in their fixed order; a failure is logged with the
    // system's code and ends the start (what was created stays until Stop).
    [[nodiscard]] bool Start() noexcept;
    // OpenStatusPhase as the last OpenService read it; StatusProc reads it while the control
    // thread may set it.
    void SetOpenStatusPhase(int phase) noexcept { openStatusPhase_ = phase; }
    // Signals the stop, wakes a pending delivery, waits for both threads, closes everything.
    void Stop() noexcept;

    // How a wait for the drawer to close ended.
    enum class WaitEnd {
        Closed,   // the drawer was seen closed
        Quit,     // WM_QUIT came; it was posted again for the caller's loop
        Stopped,  // a handler run meanwhile disabled the device
        Failed,   // the system wait failed (error holds its code)
    };
    struct WaitResult {
        WaitEnd end;
        DWORD error;
    };

    // The body of WaitForDrawerClose once the device is known enabled: one query, then wait
    // for the drawer to close, beeping after beepTimeout ms. The caller's thread keeps
    // dispatching its messages meanwhile, so a status update pending for it is delivered.
    // A wait that ends any other way than by the close leaves the speaker silent.
    [[nodiscard]] WaitResult WaitForDrawerClose(long beepTimeout, long frequency, long duration,
                                                long delay) noexcept;

    // Clamps of the beep settings.
    static long ClampFrequency(long hz) noexcept;
    static long ClampNonNegative(long value) noexcept { return value < 0 ? 0 : value; }

    long BeepFrequency() const noexcept { return beepFrequency_; }
    long BeepDuration() const noexcept { return beepDuration_; }
    long BeepDelay() const noexcept { return beepDelay_; }
    bool Running() const noexcept { return running_; }
    // A stop under way has signalled _hEvent_Exit (the threads see it at their next check);
    // the flag above drops before the events are signalled.
    bool ExitSignalled() const noexcept {
        return exit_ && ::WaitForSingleObject(exit_.get(), 0) == WAIT_OBJECT_0;
    }

private:
    static DWORD WINAPI StatusProc(LPVOID self) noexcept;
    static DWORD WINAPI BeepProc(LPVOID self) noexcept;
    void RunStatus() noexcept;
    void RunBeep() noexcept;
    // One query under PortLock; false when the stop cut it short (it then changed nothing).
    bool QueryDrawer(HANDLE stop = nullptr) noexcept;
    // Waits for the drawer to be seen closed while dispatching this thread's messages. The
    // event is read anew each turn: a handler run from the pump may disable (closing it) and
    // enable again. TimedOut is not a WaitEnd: it starts the beeping.
    struct DispatchWait {
        bool timedOut;
        WaitResult result;
    };
    DispatchWait WaitDispatching(DWORD timeoutMs) noexcept;
    [[nodiscard]] bool CreateEventLogged(unique_handle& event, BOOL initialState, const char* failure) noexcept;
    [[nodiscard]] bool CreateThreadLogged(unique_handle& thread, LPTHREAD_START_ROUTINE proc,
                                          const char* failure) noexcept;

    DrawerDevice& device_;
    EventDelivery& delivery_;
    TraceLog& log_;
    Beeper beeper_;

    unique_handle waitForClose_;  // _hEventWaitForClose: set while the drawer was last seen closed
    unique_handle status_;        // _hEvent_Status: set while StatusProc keeps querying
    unique_handle exit_;          // _hEvent_Exit: ends both threads
    unique_handle beep_;          // _hEvent_Beep: set while the speaker should sound
    unique_handle statusThread_;
    unique_handle beepThread_;
    std::atomic<bool> running_{false};
    std::atomic<int> openStatusPhase_{0};
    // What the control object last heard when a delivery was given up (at a disable or close):
    // the next enable judges changes against it, so the change is reported after all.
    // Written by StatusProc, read by Start once StatusProc has ended.
    std::optional<int> givenUpFrom_;
    int startReported_ = 0;  // StatusProc's first "last reported" value, set by Start
    std::atomic<long> beepFrequency_{0};
    std::atomic<long> beepDuration_{0};
    std::atomic<long> beepDelay_{0};
};

}  // namespace tilbox
