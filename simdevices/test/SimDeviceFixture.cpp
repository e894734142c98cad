/*
 * Sets the fixture up, tears it down and runs its message loop. SetUp starts a single-threaded COM
 * apartment and registers the test's device key. It then creates the control by CLSID, advises the
 * recording sink, and opens, claims and enables the device. Feed, WaitForEvents and RunPending all
 * dispatch this thread's messages, because feed replies and queued events reach the test only
 * while that happens. TearDown undoes the steps in reverse order, dropping the key last.
 */
#include "SimDeviceFixture.h"

#include <oleauto.h>

#include <thread>

#include "FeedClient.h"
#include "LateBound.h"
#include "LineDisplay_h.h"
#include "Msr_h.h"
#include "Scale_h.h"
#include "Scanner_h.h"
#include "unique_resource.h"

namespace simtest {

const DeviceKind kMsr{&CLSID_OPOSMSR, &DIID__IOPOSMSREvents, L"MSR", L"ROVOZ.SimMsr"};
const DeviceKind kScanner{&CLSID_OPOSScanner, &DIID__IOPOSScannerEvents, L"Scanner", L"ROVOZ.SimScanner"};
const DeviceKind kScale{&CLSID_OPOSScale, &DIID__IOPOSScaleEvents, L"Scale", L"ROVOZ.SimScale"};
const DeviceKind kLineDisplay{&CLSID_OPOSLineDisplay, &DIID__IOPOSLineDisplayEvents, L"LineDisplay",
                              L"ROVOZ.SimLineDisplay"};

namespace {
// How long WaitForEvents keeps waiting, in milliseconds, before it fails.
constexpr DWORD kEventTimeout = 10000;
}  // namespace

void SimDevice::SetUp() {
    ASSERT_EQ(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    key_.emplace(kind_.deviceClass, controltest::TestDeviceName(), kind_.serviceProgId);
    // The value goes under the service key named after this test's device, so it can only be
    // written once key_ exists, and it is in place before Open below.
    if (showWindow_) {
        const DWORD show = 1;
        const std::wstring path =
            std::wstring(L"SOFTWARE\\OLEforRetail\\ServiceOPOS\\") + kind_.deviceClass + L"\\" + key_->Name();
        ASSERT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, path.c_str(), L"ShowWindow", REG_DWORD, &show, sizeof show),
                  ERROR_SUCCESS);
    }
    const HRESULT hr =
        ::CoCreateInstance(*kind_.control, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control_.put_void());
    ASSERT_EQ(hr, S_OK) << std::hex << hr << " (is OposControls.dll registered?)";
    ASSERT_EQ(advise_.Advise(control_.get(), *kind_.events, &sink_), S_OK);
    unique_bstr name(::SysAllocString(key_->Name().c_str()));
    ASSERT_EQ(Call(L"Open", {com::BstrArg(name.get())}), 0) << "is SimDevices.dll registered?";
    ASSERT_EQ(Call(L"ClaimDevice", {com::LongArg(1000)}), 0);
    ASSERT_EQ(Set(L"DeviceEnabled", com::BoolArg(true)), 0);
    // The line display is left as it is; the input devices get data events on so that fed input is
    // delivered as events.
    if (kind_.control != &CLSID_OPOSLineDisplay) {
        ASSERT_EQ(Set(L"DataEventEnabled", com::BoolArg(true)), 0);
    }
}

HWND SimDevice::DeviceWindow(const wchar_t* caption) const {
    return ::FindWindowW(L"ROVOZ.SimDevices.DeviceWindow", (std::wstring(caption) + L" " + key_->Name()).c_str());
}

// Close is called only when the control was created, because gtest still runs TearDown after a
// fatal ASSERT in SetUp has left control_ empty.
void SimDevice::TearDown() {
    if (control_) Call(L"Close");
    // The advise and the control are released before CoUninitialize, so no COM object outlives the
    // apartment.
    advise_.Reset();
    control_.reset();
    ::CoUninitialize();
    key_.reset();
}

std::wstring SimDevice::Feed(const std::wstring& command) {
    // A manual-reset event, unsignalled at first; the helper signals it when the pipe exchange
    // ends, whether or not it succeeded.
    unique_handle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::wstring reply;
    bool answered = false;
    // The pipe call blocks, so it runs on a helper thread. reply and answered are captured by
    // reference and read only after join.
    std::thread feeder([&] {
        answered = simfeed::SendCommand(key_->Name(), command, &reply);
        ::SetEvent(done.get());
    });
    // The device answers on this thread: keep its messages running until the reply is in.
    const HANDLE waits[] = {done.get()};
    while (::MsgWaitForMultipleObjectsEx(1, waits, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0) RunPending();
    // Past the loop the event is signalled, so the helper has finished and join returns at once.
    feeder.join();
    // A failed exchange is reported, but the reply, possibly empty, is still returned for the
    // test's own checks.
    EXPECT_TRUE(answered) << std::string(reply.begin(), reply.end());
    return reply;
}

void SimDevice::RunPending() {
    MSG message;
    // With no filter and PM_REMOVE, this drains every message queued for the thread and returns as
    // soon as the queue is empty, without waiting.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void SimDevice::WaitForEvents(size_t count) {
    // There is one deadline for the whole wait, so repeated wake-ups cannot stretch it past 10 s.
    const ULONGLONG deadline = ::GetTickCount64() + kEventTimeout;
    RunPending();
    while (sink_.events.size() < count) {
        const ULONGLONG now = ::GetTickCount64();
        // The ASSERT returns only from WaitForEvents. Otherwise the thread sleeps until a message
        // comes or the remaining time ends, then dispatches and counts again.
        ASSERT_LT(now, deadline) << "only " << sink_.events.size() << " of " << count << " events arrived";
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        RunPending();
    }
}

// The put is checked for a failed HRESULT, while the OPOS outcome the tests compare is read back
// from ResultCode.
long SimDevice::Set(const wchar_t* name, VARIANT value) {
    EXPECT_EQ(Put(name, value), S_OK) << std::string(name, name + wcslen(name));
    return Number(L"ResultCode");
}

}  // namespace simtest
