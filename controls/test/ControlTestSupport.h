#pragma once
// Pieces of the control object tests: an OPOS device key of the test's own, a sink that records
// the control's events (and answers an ErrorEvent), and a fixture holding a cash-drawer control
// created through COM on the test's apartment thread.
#include <windows.h>
#include <oaidl.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "EventSink.h"
#include "com_ptr.h"

namespace controltest {

// HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<device class>\<name> with the ProgID as default
// value (none when progId is empty), removed again by the destructor.
class DeviceKey {
public:
    DeviceKey(const std::wstring& deviceClass, std::wstring name, const std::wstring& progId);
    ~DeviceKey();
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;
    const std::wstring& Name() const { return name_; }

private:
    std::wstring path_, name_;
};

class CashDrawerKey : public DeviceKey {
public:
    CashDrawerKey(std::wstring name, const std::wstring& progId)
        : DeviceKey(L"CashDrawer", std::move(name), progId) {}
};

// A name no other test uses: the running test's own.
std::wstring TestDeviceName();

struct RecordedEvent {
    DISPID id;
    std::vector<long> args;  // in call order; a byref long as its value
    DWORD thread;
};

// An event sink on the test's stack; answers for the events dispinterface and IDispatch.
class RecordingSink : public com::EventSink {
public:
    RecordingSink() noexcept;  // a cash drawer's events
    explicit RecordingSink(const IID& eventsIid) noexcept : EventSink(eventsIid) {}

    std::vector<RecordedEvent> events;
    std::optional<long> errorResponse;  // written through ErrorEvent's pErrorResponse
    std::function<void(DISPID)> onEvent;  // runs inside the event, after recording

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override;
};

// Late-bound calls on the control a test holds, each checked where it is made.
class ControlCalls {
protected:
    // A method by name with arguments in call order; its long result (-999 when the call failed).
    long Call(const wchar_t* name, std::initializer_list<VARIANT> args = {});
    // A property as long (a VARIANT_BOOL as -1 or 0); -999 when the get failed.
    long Number(const wchar_t* name);
    std::wstring Text(const wchar_t* name);
    HRESULT Put(const wchar_t* name, VARIANT value);

    com_ptr<IDispatch> control_;
};

class CashDrawerControl : public ::testing::Test, protected ControlCalls {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace controltest
