#pragma once
// A control object's home for tests: a thread with a message loop that owns the service
// objects (so their event windows belong to it) and an IDispatch that records every
// "SOStatusUpdate" with the thread it arrived on.
#include <windows.h>
#include <oaidl.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

class ControlThread {
public:
    ControlThread();
    ~ControlThread();
    ControlThread(const ControlThread&) = delete;
    ControlThread& operator=(const ControlThread&) = delete;

    DWORD Id() const { return id_; }
    // Runs work on the thread from inside its message loop; the future tells when it is done.
    std::future<void> Post(std::function<void()> work);
    void Run(std::function<void()> work) { Post(std::move(work)).get(); }

private:
    void Loop(std::promise<DWORD> started);

    std::thread thread_;
    DWORD id_ = 0;
};

struct StatusUpdate {
    long status;
    DWORD threadId;
};

class RecordingControlObject : public StackDispatch {
public:
    static constexpr DISPID kDirectIO = 1, kStatusUpdate = 2;

    std::vector<StatusUpdate> Updates() const;
    // Waits until at least count updates arrived (false after a generous guard time).
    bool WaitForUpdates(size_t count, std::chrono::milliseconds guard = std::chrono::seconds(15)) const;
    // Called on the delivering thread inside SOStatusUpdate, after recording.
    std::function<void(long)> onStatusUpdate;

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

private:
    mutable std::mutex mutex_;
    std::vector<StatusUpdate> updates_;
};

// Threads of this process now (a service object's monitor and beeper show here).
int ThreadsOfThisProcess();

// Polls until condition holds; false after the guard time.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds guard = std::chrono::seconds(15));

}  // namespace testsupport
