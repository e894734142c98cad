// Each service object holds at most one open of its port and closes only an open it holds, so
// a second drawer on the same printer never loses the port to this one's close. The port
// libraries count opens; the object must not send them a close it does not own.
#include <gtest/gtest.h>

#include "FakePorts.h"
#include "SerialDraw.h"
#include "TestSupport.h"

using namespace tilbox;
using testsupport::DeviceKey;
using testsupport::FakeControlObject;
using Functions = std::vector<std::string>;

namespace {

class PortHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Ports::Get().Reset();
        key.WriteSerialDrawer();
        ASSERT_EQ(testsupport::OpenCashDrawer(service, key.Name(), &controlObject), 0);
        fake::Ports::Get().Reset();
    }
    void TearDown() override {
        long rc = 0;
        service.CloseService(&rc);
    }
    // Open and close calls so far, with their port index.
    static std::vector<std::pair<std::string, int>> OpensAndCloses() {
        std::vector<std::pair<std::string, int>> calls;
        for (const fake::PortCall& call : fake::Ports::Get().Calls())
            if (call.function == "Com_OpenPort" || call.function == "Com_ClosePort")
                calls.emplace_back(call.function, call.index);
        return calls;
    }
    using Calls = std::vector<std::pair<std::string, int>>;

    DeviceKey key = DeviceKey::ForThisTest("PortHold");
    FakeControlObject controlObject{{L"SODirectIO", L"SOStatusUpdate"}};
    CSerialDraw service{testsupport::RecordingSeams()};
};

TEST_F(PortHoldTest, CloseWithoutEnableClosesNothing) {
    long rc = -1;
    EXPECT_EQ(service.CloseService(&rc), S_OK);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(OpensAndCloses(), Calls{}) << "a close for a port this object never opened";
}

TEST_F(PortHoldTest, EnableTwiceThenCloseOpensOnceAndClosesOnce) {
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    EXPECT_EQ(fake::Ports::Get().Count("Com_SetDeviceOption"), 2) << "the second enable sets the port up again";
    long rc = -1;
    service.CloseService(&rc);  // disables, then closes once more by the book
    EXPECT_EQ(OpensAndCloses(), (Calls{{"Com_OpenPort", 3}, {"Com_ClosePort", 3}}));
}

TEST_F(PortHoldTest, RefusedSecondEnableKeepsTheHoldOfTheFirst) {
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    fake::Ports::Get().script.optionResult = 0;
    EXPECT_EQ(service.SetDeviceEnabled(1), S_FALSE);
    EXPECT_EQ(service.ResultCodeExtended(), 10010);
    EXPECT_EQ(service.DeviceEnabled(), 1) << "the monitor runs on";
    EXPECT_EQ(OpensAndCloses(), (Calls{{"Com_OpenPort", 3}})) << "the enabled object's port was closed";
    EXPECT_TRUE(service.Device().HoldsPort());

    EXPECT_EQ(service.SetDeviceEnabled(0), S_OK);
    EXPECT_EQ(OpensAndCloses(), (Calls{{"Com_OpenPort", 3}, {"Com_ClosePort", 3}}));
}

TEST_F(PortHoldTest, RefusedFirstEnableTakesBackItsOwnOpen) {
    fake::Ports::Get().script.optionResult = 0;
    EXPECT_EQ(service.SetDeviceEnabled(1), S_FALSE);
    EXPECT_EQ(OpensAndCloses(), (Calls{{"Com_OpenPort", 3}, {"Com_ClosePort", 3}}));
    EXPECT_FALSE(service.Device().HoldsPort());
    long rc = -1;
    service.CloseService(&rc);
    EXPECT_EQ(OpensAndCloses().size(), 2u) << "closed again at CloseService";
}

TEST_F(PortHoldTest, AnotherPortNameMovesTheHold) {
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    fake::Ports::Get().script.lookupResult = 5;
    ASSERT_EQ(service.SetDeviceEnabled(1), S_OK);
    EXPECT_EQ(OpensAndCloses(), (Calls{{"Com_OpenPort", 3}, {"Com_OpenPort", 5}, {"Com_ClosePort", 3}}));
    EXPECT_EQ(service.SetDeviceEnabled(0), S_OK);
    EXPECT_EQ(OpensAndCloses().back(), std::make_pair(std::string("Com_ClosePort"), 5));
}

}  // namespace
