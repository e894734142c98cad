#pragma once
// A service that was never opened, as the control object sees it before OpenService: tracing at
// level 1 to TraceLines, the USB port family (no status pauses), faked ports. A running monitor
// reads the drawer closed, so it raises no events while a test works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "FakePorts.h"
#include "PortFlag.h"
#include "SerialDraw.h"
#include "TestSupport.h"

namespace testsupport {

class UnopenedServiceTest : public ::testing::Test {
protected:
    static constexpr BYTE kClosedStatus = 0x16;  // bit 2 set: closed with OpenStatusPhase 0

    void SetUp() override {
        fake::Ports::Get().Reset();
        fake::Ports::Get().SetStatusReply({kClosedStatus});
        tilbox::SetModulePortFlag(tilbox::kUsbPort);
        service.Trace().SetLevel(1);
        TraceLines::Clear();
    }
    void TearDown() override {
        (void)service.EnableDevice(0);
        tilbox::SetModulePortFlag(tilbox::kSerialPort);
    }

    // Enables through the property, as the control object does; forgets the enable's lines
    // and remembers where its port calls end.
    void Enable() {
        ASSERT_EQ(service.SetPropertyNumber(3, 1), S_OK);
        ASSERT_EQ(service.DeviceEnabled(), 1);
        enabledAt = fake::Ports::Get().Calls().size();
        TraceLines::Clear();
    }
    // Port calls since Enable (all of them when not enabled), without status traffic.
    std::vector<fake::PortCall> NewCalls() const {
        const auto calls = fake::Ports::Get().Calls();
        return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(enabledAt, calls.size())), calls.end()};
    }
    // Trace lines so far without the running monitor's queries.
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (std::string& line : TraceLines::Take())
            if (line.rfind("- CheckStatus", 0) != 0) lines.push_back(std::move(line));
        return lines;
    }

    tilbox::CSerialDraw service{RecordingSeams()};
    size_t enabledAt = 0;
};

}  // namespace testsupport
