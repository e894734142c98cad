#pragma once
// A simulated device behind its real control object: the test's own device key naming the
// simulated service, the control created by CLSID, a recording sink advised, the device
// opened, claimed and enabled with data events on. Feed commands go through the device's pipe
// from a helper thread while this thread pumps messages, as the control's thread must.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "ControlTestSupport.h"
#include "EventAdvise.h"
#include "com_ptr.h"

namespace simtest {

struct DeviceKind {
    const CLSID* control;
    const IID* events;
    const wchar_t* deviceClass;
    const wchar_t* serviceProgId;
};

extern const DeviceKind kMsr, kScanner, kScale, kLineDisplay;

class SimDevice : public ::testing::Test, protected controltest::ControlCalls {
protected:
    explicit SimDevice(const DeviceKind& kind) : kind_(kind), sink_(*kind.events) {}
    void SetUp() override;
    void TearDown() override;

    // The reply line of one feed command.
    std::wstring Feed(const std::wstring& command);
    // Runs this thread's messages until the sink holds `count` events (fails after 10 s).
    void WaitForEvents(size_t count);
    // Runs the messages already queued: whatever is due now is delivered.
    void RunPending();

    // Puts a property; the ResultCode that follows.
    long Set(const wchar_t* name, VARIANT value);

    // The device's window for a person: set by a test's constructor, before the device opens.
    bool showWindow_ = false;
    // That window, found by its title; null when there is none.
    HWND DeviceWindow(const wchar_t* caption) const;

    const DeviceKind& kind_;
    std::optional<controltest::DeviceKey> key_;
    controltest::RecordingSink sink_;
    com::EventAdvise advise_;
};

}  // namespace simtest
