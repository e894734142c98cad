// A disable while the monitor's status query waits on a printer that does not answer: the
// read under way is waited out (the port libraries cannot cut it short), but the query asks
// no more and reports nothing, so the disable returns after one read, not after two.
#include <gtest/gtest.h>

#include <thread>

#include "ControlThread.h"

#include "UnopenedService.h"

using namespace tilbox;
using namespace testsupport;

namespace {

class DisableDuringQueryTest : public UnopenedServiceTest {
protected:
    void SetUp() override {
        UnopenedServiceTest::SetUp();
        gate_.reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(gate_);
    }
    void TearDown() override {
        ::SetEvent(gate_.get());
        UnopenedServiceTest::TearDown();
    }
    unique_handle gate_;
};

TEST_F(DisableDuringQueryTest, QueryCutShortAsksOnceAndReportsNothing) {
    Enable();  // a closed drawer: every query so far answered
    // The next query's first read hangs until the test lets it end, with nothing: the
    // printer went silent.
    fake::Ports::Get().script.readGate = gate_.get();
    ASSERT_TRUE(Eventually([] { return fake::Ports::Get().ReadsUnderway() == 1; }));
    fake::Ports::Get().SetStatusReply({});
    const int requests = fake::Ports::Get().Count("Usb_WritePort");
    const int reads = fake::Ports::Get().Count("Usb_ReadPort");

    std::thread disable([this] { EXPECT_EQ(service.SetPropertyNumber(3, 0), S_OK); });
    ASSERT_TRUE(Eventually([this] { return service.Monitor().ExitSignalled(); }));
    ::SetEvent(gate_.get());
    disable.join();

    EXPECT_EQ(fake::Ports::Get().Count("Usb_WritePort"), requests) << "the stopped query asked the silent printer again";
    EXPECT_EQ(fake::Ports::Get().Count("Usb_ReadPort"), reads);
    EXPECT_EQ(service.Device().DrawerOpened(), 0) << "a query cut short changed DrawerOpened";
    const auto lines = TraceLines::Take();
    EXPECT_FALSE(Contains(lines, "- CheckStatus(1) ")) << "the unanswered query was taken as status 0";
    EXPECT_TRUE(Contains(lines, "- CheckStatus:Stopped"));
}

}  // namespace
