#include "StatusMonitor.h"

#include "PortLock.h"

namespace tilbox {
namespace {
constexpr DWORD kPollPauseMs = 200;
}  // namespace

StatusMonitor::StatusMonitor(DrawerDevice& device, EventDelivery& delivery, TraceLog& log, Beeper beeper) noexcept
    : device_(device), delivery_(delivery), log_(log), beeper_(beeper) {}

StatusMonitor::~StatusMonitor() { Stop(); }

long StatusMonitor::ClampFrequency(long hz) noexcept {
    if (hz < 37) return 37;
    if (hz > 32767) return 32000;
    return hz;
}

bool StatusMonitor::CreateEventLogged(unique_handle& event, BOOL initialState, const char* failure) noexcept {
    event.reset(::CreateEventA(nullptr, TRUE, initialState, nullptr));
    if (!event) log_.Error(failure, ::GetLastError());
    return static_cast<bool>(event);
}

bool StatusMonitor::CreateThreadLogged(unique_handle& thread, LPTHREAD_START_ROUTINE proc,
                                       const char* failure) noexcept {
    thread.reset(::CreateThread(nullptr, 0, proc, this, CREATE_SUSPENDED, nullptr));
    if (!thread) {
        log_.Error(failure, ::GetLastError());
        return false;
    }
    ::ResumeThread(thread.get());
    return true;
}

bool StatusMonitor::Start() noexcept {
    running_ = true;
    // An enable with the drawer open reports it (the value at construction is closed); a
    // change whose delivery was given up is reported again.
    startReported_ = givenUpFrom_.value_or(device_.DrawerOpened());
    givenUpFrom_.reset();
    if (!CreateEventLogged(waitForClose_, TRUE, "  _hEventWaitForClose:Failed CreateEvent %lu\n    %s") ||
        !CreateEventLogged(status_, FALSE, "  _hEvent_Status:Failed CreateEvent %lu\n    %s") ||
        !CreateEventLogged(exit_, FALSE, "  _hEvent_Exit:Failed CreateEvent %lu\n    %s"))
        return false;
    device_.SetDrawerEvents(waitForClose_.get(), nullptr);
    if (!CreateThreadLogged(statusThread_, &StatusProc, "  CreateThread:Failed StatusProc %lu\n    %s") ||
        !CreateEventLogged(beep_, FALSE, "  _hEvent_Beep:Failed CreateEvent %lu\n    %s"))
        return false;
    device_.SetDrawerEvents(waitForClose_.get(), beep_.get());
    if (!CreateThreadLogged(beepThread_, &BeepProc, "  CreateThread:Failed BeepProc %lu\n    %s")) return false;
    ::SetEvent(status_.get());
    return true;
}

void StatusMonitor::Stop() noexcept {
    if (!running_) return;
    running_ = false;
    if (waitForClose_) ::SetEvent(waitForClose_.get());
    if (status_) ::ResetEvent(status_.get());
    if (exit_) ::SetEvent(exit_.get());
    delivery_.WakeWaitingDelivery();

    HANDLE threads[2];
    DWORD count = 0;
    if (statusThread_) threads[count++] = statusThread_.get();
    if (beepThread_) threads[count++] = beepThread_.get();
    if (count) ::WaitForMultipleObjects(count, threads, TRUE, INFINITE);

    // Threads are gone: nothing uses the events any more.
    device_.SetDrawerEvents(nullptr, nullptr);
    waitForClose_.reset();
    status_.reset();
    beep_.reset();
    exit_.reset();
    statusThread_.reset();
    beepThread_.reset();
}

DWORD WINAPI StatusMonitor::StatusProc(LPVOID self) noexcept {
    static_cast<StatusMonitor*>(self)->RunStatus();
    return 0;
}

DWORD WINAPI StatusMonitor::BeepProc(LPVOID self) noexcept {
    static_cast<StatusMonitor*>(self)->RunBeep();
    return 0;
}

bool StatusMonitor::QueryDrawer(HANDLE stop) noexcept {
    PortLock::Hold hold;
    return device_.CheckStatus(openStatusPhase_, stop);
}

void StatusMonitor::RunStatus() noexcept {
    const HANDLE waits[2] = {exit_.get(), status_.get()};
    // Changes are judged against what the control object last heard, not against the query
    // before: a query made by WaitForDrawerClose in between must not swallow a change.
    int reported = startReported_;
    for (;;) {
        // The exit event comes first, so it wins when both are set.
        if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
        if (!QueryDrawer(exit_.get())) return;  // told to stop during the query: nothing to report
        const int opened = device_.DrawerOpened();
        if (opened != reported) {
            if (delivery_.DoEvent(WM_SO_STATUSUPDATE, static_cast<WPARAM>(opened), 0, exit_.get()))
                givenUpFrom_.reset();
            else if (!givenUpFrom_)
                givenUpFrom_ = reported;
            reported = opened;
        }
        // A pause that ends at once when the monitor is told to stop.
        if (::WaitForSingleObject(exit_.get(), kPollPauseMs) == WAIT_OBJECT_0) return;
    }
}

void StatusMonitor::RunBeep() noexcept {
    const HANDLE waits[2] = {exit_.get(), beep_.get()};
    for (;;) {
        if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
        beeper_(static_cast<DWORD>(beepFrequency_.load()), static_cast<DWORD>(beepDuration_.load()));
        if (::WaitForSingleObject(exit_.get(), static_cast<DWORD>(beepDelay_.load())) == WAIT_OBJECT_0) return;
    }
}

StatusMonitor::DispatchWait StatusMonitor::WaitDispatching(DWORD timeoutMs) noexcept {
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        // A handler may have disabled the device: the events are closed then.
        if (!running_) return {false, {WaitEnd::Stopped, 0}};
        DWORD remaining = INFINITE;
        if (timeoutMs != INFINITE) {
            const ULONGLONG elapsed = ::GetTickCount64() - start;
            remaining = elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
        }
        const HANDLE event = waitForClose_.get();
        const DWORD result = ::MsgWaitForMultipleObjectsEx(1, &event, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0) return {false, {WaitEnd::Closed, 0}};
        if (result == WAIT_TIMEOUT) return {true, {WaitEnd::Closed, 0}};
        if (result != WAIT_OBJECT_0 + 1) return {false, {WaitEnd::Failed, ::GetLastError()}};
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(message.wParam));  // leave it for the caller's loop
                return {false, {WaitEnd::Quit, 0}};
            }
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
}

StatusMonitor::WaitResult StatusMonitor::WaitForDrawerClose(long beepTimeout, long frequency, long duration,
                                                            long delay) noexcept {
    beepFrequency_ = ClampFrequency(frequency);
    beepDuration_ = ClampNonNegative(duration);
    beepDelay_ = ClampNonNegative(delay);
    (void)QueryDrawer();  // without a stop event it always completes
    // The time-out goes to the wait as it is: -1 waits for ever.
    DispatchWait wait = WaitDispatching(static_cast<DWORD>(beepTimeout));
    if (wait.timedOut) {
        ::SetEvent(beep_.get());
        wait = WaitDispatching(INFINITE);
    }
    // Nobody waits any more: a speaker left beeping would go on until the drawer closes.
    if (wait.result.end != WaitEnd::Closed && running_) ::ResetEvent(beep_.get());
    return wait.result;
}

}  // namespace tilbox
