/*
 * Test support: a thread with its own message loop and a single-threaded COM apartment that stands
 * in for the control object's thread, so work posted to it runs there and windows it creates get
 * their messages. RecordingControlObject answers the two event names and records each
 * SOStatusUpdate value with the calling thread's id. ThreadsOfThisProcess and Eventually let tests
 * count threads and poll for a condition.
 */
#include "ControlThread.h"

#include <tlhelp32.h>

#include <cwchar>

#include "unique_resource.h"

namespace testsupport {
namespace {
// Recognised only as a thread message (null hwnd), so a window message with this number is never
// taken for work.
constexpr UINT WM_RUN_WORK = WM_APP + 1;
}

ControlThread::ControlThread() {
    std::promise<DWORD> started;
    auto id = started.get_future();
    thread_ = std::thread(&ControlThread::Loop, this, std::move(started));
    // Blocks until the loop has its queue and has published its id, so Post works at once.
    id_ = id.get();
}

ControlThread::~ControlThread() {
    ::PostThreadMessageA(id_, WM_QUIT, 0, 0);
    thread_.join();
}

std::future<void> ControlThread::Post(std::function<void()> work) {
    // Ownership passes through lParam to Loop, which runs and deletes the task; the future carries
    // its completion or exception.
    auto task = new std::packaged_task<void()>(std::move(work));
    auto done = task->get_future();
    if (!::PostThreadMessageA(id_, WM_RUN_WORK, 0, reinterpret_cast<LPARAM>(task))) {
        delete task;  // the hand-over failed: nobody else will free it
        throw std::runtime_error("PostThreadMessage failed");
    }
    return done;
}

void ControlThread::Loop(std::promise<DWORD> started) {
    MSG message;
    ::PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // make the queue
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Published only after the queue exists and COM is set up on this thread.
    started.set_value(::GetCurrentThreadId());
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!message.hwnd && message.message == WM_RUN_WORK) {
            auto* task = reinterpret_cast<std::packaged_task<void()>*>(message.lParam);
            (*task)();
            delete task;
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    ::CoUninitialize();
}

std::vector<StatusUpdate> RecordingControlObject::Updates() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return updates_;
}

bool RecordingControlObject::WaitForUpdates(size_t count, std::chrono::milliseconds guard) const {
    return Eventually([&] { return Updates().size() >= count; }, guard);
}

HRESULT RecordingControlObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (count != 1) return E_INVALIDARG;
    if (wcscmp(names[0], L"SODirectIO") == 0) ids[0] = kDirectIO;
    else if (wcscmp(names[0], L"SOStatusUpdate") == 0) ids[0] = kStatusUpdate;
    else return DISP_E_UNKNOWNNAME;
    return S_OK;
}

HRESULT RecordingControlObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                       EXCEPINFO*, UINT*) {
    if (id != kStatusUpdate || !(flags & DISPATCH_METHOD) || !params || params->cArgs != 1 ||
        params->rgvarg[0].vt != VT_I4)
        return DISP_E_BADPARAMCOUNT;
    const long status = params->rgvarg[0].lVal;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Locked because tests read Updates from another thread.
        updates_.push_back({status, ::GetCurrentThreadId()});
    }
    if (result) ::VariantInit(result);
    // Called after the lock is released, so the callback may call Updates without deadlock.
    if (onStatusUpdate) onStatusUpdate(status);
    return S_OK;
}

int ThreadsOfThisProcess() {
    // The snapshot covers every thread on the system; the loop keeps those whose owner is this
    // process.
    unique_file snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
    return count;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    // The condition is checked before the deadline, so one already true returns at once; with a
    // 100 ms guard it is polled roughly ten times, every 10 ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ::Sleep(10);
    }
    return true;
}

}  // namespace testsupport
