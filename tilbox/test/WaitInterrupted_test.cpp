// WaitForDrawerClose ended by something other than the drawer closing: a WM_QUIT for the
// caller's loop, or a handler run by its message pump that disables the device. The drawer
// is still open then, so the call fails, starts no beeping, and the quit reaches the loop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "OposCodes.h"
#include "UnopenedService.h"

using namespace tilbox;
using namespace testsupport;

namespace {

constexpr BYTE kOpenStatus = 0x12;  // bit 2 clear: open with OpenStatusPhase 0

class WaitInterruptedTest : public UnopenedServiceTest {
protected:
    void SetUp() override {
        UnopenedServiceTest::SetUp();
        fake::Ports::Get().SetStatusReply({kOpenStatus});
        Enable();
        (void)Tones::Take();
    }
    void TearDown() override {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        UnopenedServiceTest::TearDown();
    }

    // The call's outcome as the control object sees it.
    void ExpectFailedWithoutTones(long rc, const std::string& line) {
        EXPECT_EQ(rc, OPOS_E_FAILURE);
        EXPECT_EQ(service.ResultCode(), OPOS_E_FAILURE);
        EXPECT_EQ(service.ResultCodeExtended(), 0);
        EXPECT_EQ(service.State(), OPOS_S_IDLE);
        const auto lines = Lines();
        EXPECT_TRUE(Contains(lines, line)) << "no failure line naming the cause";
        EXPECT_FALSE(Contains(lines, "- WaitForDrawerClose:ok"));
        ::Sleep(400);  // past the beep time-out of 200 ms
        EXPECT_TRUE(Tones::Take().empty()) << "the speaker beeps for a wait that is over";
    }
    // The quit the wait met is still there for this thread's loop, with its exit code.
    static void ExpectQuitStillQueued(WPARAM exitCode) {
        MSG message;
        ASSERT_TRUE(::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was swallowed";
        EXPECT_EQ(message.wParam, exitCode);
    }
};

TEST_F(WaitInterruptedTest, QuitPostedBeforeTheWait) {
    ::PostQuitMessage(7);
    long rc = -1;
    EXPECT_EQ(service.WaitForDrawerClose(200, 1000, 5, 5, &rc), S_OK);
    ExpectFailedWithoutTones(rc, "- Failed:WM_QUIT while waiting for the drawer");
    ExpectQuitStillQueued(7);
}

TEST_F(WaitInterruptedTest, QuitPostedDuringTheWait) {
    const DWORD thisThread = ::GetCurrentThreadId();
    std::thread poster([thisThread] {
        ::Sleep(50);
        ::PostThreadMessageA(thisThread, WM_QUIT, 9, 0);
    });
    long rc = -1;
    EXPECT_EQ(service.WaitForDrawerClose(200, 1000, 5, 5, &rc), S_OK);
    poster.join();
    ExpectFailedWithoutTones(rc, "- Failed:WM_QUIT while waiting for the drawer");
    ExpectQuitStillQueued(9);
}

CSerialDraw* g_disableTarget = nullptr;

void CALLBACK DisableFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    (void)g_disableTarget->SetPropertyNumber(3, 0);
}

TEST_F(WaitInterruptedTest, HandlerInThePumpDisablesTheDevice) {
    g_disableTarget = &service;
    ASSERT_NE(::SetTimer(nullptr, 0, 50, &DisableFromTimer), 0u);
    long rc = -1;
    EXPECT_EQ(service.WaitForDrawerClose(200, 1000, 5, 5, &rc), S_OK);
    EXPECT_EQ(service.DeviceEnabled(), 0);
    ExpectFailedWithoutTones(rc, "- Failed:Device disabled while waiting for the drawer");
    g_disableTarget = nullptr;
}

// A time-out that runs out first still beeps, as before, and the quit then ends the beeping.
TEST_F(WaitInterruptedTest, QuitWhileBeepingStopsTheSpeaker) {
    const DWORD thisThread = ::GetCurrentThreadId();
    std::thread poster([thisThread] {
        ::Sleep(300);
        ::PostThreadMessageA(thisThread, WM_QUIT, 0, 0);
    });
    long rc = -1;
    EXPECT_EQ(service.WaitForDrawerClose(0, 1000, 5, 5, &rc), S_OK);
    poster.join();
    EXPECT_EQ(rc, OPOS_E_FAILURE);
    EXPECT_FALSE(Tones::Take().empty()) << "no beeping after the time-out";
    ::Sleep(100);  // the tone and pause under way end
    (void)Tones::Take();
    ::Sleep(200);
    EXPECT_TRUE(Tones::Take().empty()) << "beeping went on after the call returned";
    ExpectQuitStillQueued(0);
}

}  // namespace
