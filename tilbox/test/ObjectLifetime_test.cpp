// The COM object's end: the last reference going while its threads still run, from inside
// the control object's SOStatusUpdate, and from inside WaitForDrawerClose's message pump.
// Freed blocks are watched (HeapWatch), so a write into the object after its delete fails
// the test even where it would not crash.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "ComModule.h"
#include "ControlThread.h"
#include "FakePorts.h"
#include "HeapWatch.h"
#include "ProcessFigures.h"
#include "SerialDrawObject.h"
#include "TestSupport.h"
#include "unique_resource.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr BYTE kOpenStatus = 0x16, kClosedStatus = 0x12;  // with OpenStatusPhase 1
constexpr DWORD kHandleSlack = 1;

class ObjectLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Ports::Get().Reset();
        fake::Ports::Get().SetStatusReply({kClosedStatus});
        key.SetDword("TraceFlag", 0);
        key.SetDword("PortFlag", 2);  // USB: queries take no pause
        key.SetDword("OpenStatusPhase", 1);
        // A first object makes Wine open handles of its own (window station, class atoms): one
        // round before counting.
        control.Run([&] { CreateOpenEnable(); });
        control.Run([&] {
            long rc = -1;
            drawer->CloseService(&rc);
            LetGo();
        });
        threadsBefore = ThreadsOfThisProcess();
        handlesBefore = figures::Handles();
        handleTypesBefore = figures::HandleTypes();
        control.Run([&] { CreateOpenEnable(); });
        ASSERT_TRUE(Eventually([] { return fake::Ports::Get().Count("Usb_ReadPort") >= 2; }));
        ASSERT_EQ(tilbox::com::CanUnloadNow(), S_FALSE);
    }
    void CreateOpenEnable() {
        ASSERT_EQ(tilbox::com::SerialDrawObject::Create(nullptr, IID_ISerialDraw, reinterpret_cast<void**>(&drawer)),
                  S_OK);
        ASSERT_EQ(OpenCashDrawer(*drawer, key.Name(), &controlObject), 0);
        long rc = -1;
        drawer->ClaimDevice(0, &rc);
        ASSERT_EQ(drawer->SetPropertyNumber(3, 1), S_OK);
    }
    void TearDown() override {
        control.Run([&] {
            if (drawer) LetGo();
        });
        EXPECT_TRUE(heapwatch::FreedBlocksUntouched()) << "the object was written after its delete";
    }
    // Waits for work posted to the control thread; the future goes with it (its wait
    // objects are handles too).
    static bool Returns(std::future<void> done) { return done.wait_for(15s) == std::future_status::ready; }
    // The control object's last reference (ISerialDraw::Release is the OPOS method).
    void LetGo() { static_cast<IUnknown*>(std::exchange(drawer, nullptr))->Release(); }

    void ExpectAllGone() {
        EXPECT_TRUE(Eventually([&] { return ThreadsOfThisProcess() == threadsBefore; }, 5s))
            << ThreadsOfThisProcess() - threadsBefore << " threads of the object still run";
        EXPECT_EQ(tilbox::com::CanUnloadNow(), S_OK);
        // The control thread lets go of a posted task's future (a handle) just after the waiter
        // wakes, so the count may lag a moment. Under load Wine now and then keeps one handle
        // of its own as well (the cycle tests allow for it too); it is named in the log, and
        // a leak of the object's own handles, once per cycle, is the cycle tests' to catch.
        if (Eventually([&] { return figures::Handles() == handlesBefore; }, 5s)) return;
        const DWORD handlesAfter = figures::Handles();
        std::printf("handles %lu -> %lu, new: %s\n", static_cast<unsigned long>(handlesBefore),
                    static_cast<unsigned long>(handlesAfter),
                    figures::NewHandles(handleTypesBefore, figures::HandleTypes()).c_str());
        EXPECT_LE(handlesAfter, handlesBefore + kHandleSlack);
    }

    DeviceKey key = DeviceKey::ForThisTest("ObjectLifetime");
    ControlThread control;
    RecordingControlObject controlObject;
    ISerialDraw* drawer = nullptr;  // touched on the control thread only
    int threadsBefore = 0;
    DWORD handlesBefore = 0;
    std::map<ULONG_PTR, std::string> handleTypesBefore;
};

TEST_F(ObjectLifetimeTest, LastReferenceGoesInsideStatusUpdate) {
    controlObject.onStatusUpdate = [&](long) {
        heapwatch::WatchFrees();
        LetGo();  // no CloseService: the control object just lets go
    };
    fake::Ports::Get().SetStatusReply({kOpenStatus});
    ASSERT_TRUE(controlObject.WaitForUpdates(1));
    ASSERT_TRUE(Returns(control.Post([] {}))) << "the control thread hangs";
    ExpectAllGone();
    controlObject.onStatusUpdate = nullptr;
}

TEST_F(ObjectLifetimeTest, LastReferenceGoesInsideWaitForDrawerClosesPump) {
    controlObject.onStatusUpdate = [&](long) {
        if (!drawer) return;
        heapwatch::WatchFrees();
        LetGo();
    };
    long rc = -1;
    // The monitor sees the drawer open while the control thread is busy; its update is then
    // delivered by the pump of WaitForDrawerClose, where the control object lets go.
    auto waiting = control.Post([&] {
        fake::Ports::Get().SetStatusReply({kOpenStatus});
        ::Sleep(600);
        ISerialDraw* const self = drawer;
        self->WaitForDrawerClose(-1, 1000, 5, 5, &rc);
    });
    ASSERT_TRUE(controlObject.WaitForUpdates(1));
    fake::Ports::Get().SetStatusReply({kClosedStatus});
    ASSERT_TRUE(Returns(std::move(waiting)));
    EXPECT_EQ(rc, 0);
    ExpectAllGone();
    controlObject.onStatusUpdate = nullptr;
}

// While the monitor is inside a slow query, the control object lets the enabled object go:
// the module must not be reported unloadable before the object's threads have ended.
TEST_F(ObjectLifetimeTest, ModuleStaysLoadedUntilTheThreadsHaveEnded) {
    unique_handle gate(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    fake::Ports::Get().script.readGate = gate.get();
    ASSERT_TRUE(Eventually([] { return fake::Ports::Get().ReadsUnderway() == 1; }));
    auto released = control.Post([&] { LetGo(); });
    EXPECT_FALSE(Eventually([] { return tilbox::com::CanUnloadNow() == S_OK; }, 500ms))
        << "DllCanUnloadNow said S_OK while StatusProc was still inside its query";
    ::SetEvent(gate.get());
    ASSERT_TRUE(Returns(std::move(released)));
    fake::Ports::Get().script.readGate = nullptr;
    gate.reset();
    ExpectAllGone();
}

}  // namespace
