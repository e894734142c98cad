// The status monitor and event delivery end to end inside one process: the service lives on a
// control thread with a message loop, the drawer is a scripted USB status byte.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>

#include "ControlThread.h"
#include "FakePorts.h"
#include "SerialDraw.h"
#include "TestSupport.h"
#include "unique_resource.h"

using namespace tilbox;
using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// DrawerOpen and DrawerClosed script these bytes as the fake USB status reply. The tests expect
// the control object to report status 1 after the first and 0 after the second.
constexpr BYTE kOpenStatus = 0x16, kClosedStatus = 0x12;  // with OpenStatusPhase 1

// Keeps only each update's status, in arrival order, so tests compare sequences such as {1, 0}.
std::vector<long> Statuses(const std::vector<StatusUpdate>& updates) {
    std::vector<long> statuses;
    for (const StatusUpdate& update : updates) statuses.push_back(update.status);
    return statuses;
}

// One drawer on a control thread; trace lines collected as they come.
class StatusEventsTest : public ::testing::Test {
protected:
    // The drawer is scripted closed before the open, so the first query sees it closed. Earlier
    // trace lines and tones are dropped, so each check sees only this test's output.
    void SetUp() override {
        fake::Ports::Get().Reset();
        DrawerClosed();
        TraceLines::Clear();
        Tones::Take();
        service = OpenOnControlThread(key, &controlObject);
        // Without it every event test below would only time out.
        ASSERT_NE(service->Events().Window(), nullptr)
            << "no event window: the Wine prefix lacks the null display driver "
               "(HKCU\\Software\\Wine\\Drivers Graphics=x11,null; tools/setup.sh sets it)";
    }

    // Closes and destroys the object inside the control thread's task, so its destructor also runs
    // on that thread.
    void TearDown() override {
        control.Run([&] {
            long rc = 0;
            if (service) service->CloseService(&rc);
            service.reset();
        });
    }

    // The key's settings are written before the open reads them. Creation, open and claim then all
    // run on the control thread, where the tests expect updates to arrive. The claim's result code
    // is not checked.
    std::unique_ptr<CSerialDraw> OpenOnControlThread(const DeviceKey& deviceKey, IDispatch* co) {
        deviceKey.SetDword("TraceFlag", 1);
        deviceKey.SetDword("PortFlag", 2);
        deviceKey.SetDword("OpenStatusPhase", 1);
        std::unique_ptr<CSerialDraw> opened;
        control.Run([&] {
            opened = std::make_unique<CSerialDraw>(RecordingSeams(true));
            EXPECT_EQ(OpenCashDrawer(*opened, deviceKey.Name(), co), 0);
            long rc = -1;
            opened->ClaimDevice(0, &rc);
        });
        return opened;
    }

    // Waits for two monitor queries after the enable, so the state seen at enable time has been
    // read before a test changes the scripted drawer.
    void Enable() {
        control.Run([&] { ASSERT_EQ(service->SetDeviceEnabled(1), S_OK); });
        WaitForQueries(2);
    }
    static void DrawerOpen() { fake::Ports::Get().SetStatusReply({kOpenStatus}); }
    static void DrawerClosed() { fake::Ports::Get().SetStatusReply({kClosedStatus}); }
    // Lets the monitor make n more queries.
    static void WaitForQueries(int n) {
        // Counts from the current total, so reads made before this wait do not count toward n.
        const int start = fake::Ports::Get().Count("Usb_ReadPort");
        ASSERT_TRUE(Eventually([&] { return fake::Ports::Get().Count("Usb_ReadPort") >= start + n; }));
    }
    // Collects trace lines until `line` was seen `times` times.
    bool SeeLine(const std::string& line, int times) {
        // lines keeps every line taken so far across calls, so times counts occurrences over the
        // whole test, not just those seen by this call.
        return Eventually([&] {
            for (std::string& taken : TraceLines::Take()) lines.push_back(std::move(taken));
            return std::count(lines.begin(), lines.end(), line) >= times;
        });
    }
    // 15 seconds bounds work that should end promptly. false means the posted task never finished,
    // for example because the control thread is stuck.
    static bool Returns(std::future<void>& done) { return done.wait_for(15s) == std::future_status::ready; }

    DeviceKey key = DeviceKey::ForThisTest("StatusEvents");
    ControlThread control;
    RecordingControlObject controlObject;
    std::unique_ptr<CSerialDraw> service;
    std::vector<std::string> lines;
};

// The drawer is closed at enable, as at open, so no update comes then. Opening it gives exactly
// one update with status 1, delivered on the control thread, even after two more queries still see
// it open.
TEST_F(StatusEventsTest, EachChangeArrivesOnceOnTheControlThread) {
    Enable();
    EXPECT_TRUE(controlObject.Updates().empty()) << "a closed drawer at enable is no change";
    TraceLines::Clear();

    DrawerOpen();
    ASSERT_TRUE(controlObject.WaitForUpdates(1));
    WaitForQueries(2);
    auto updates = controlObject.Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].status, 1);
    EXPECT_EQ(updates[0].threadId, control.Id());

    // Waiting for the closing -DoEvent line ensures the whole delivery has been traced before
    // filtering. The kept lines (those starting with '*', plus +DoEvent and -DoEvent) must run in
    // this order: enter, post, fire, leave.
    ASSERT_TRUE(SeeLine("-DoEvent: Msg 0x468", 1));
    const std::vector<std::string> expected = {"+DoEvent: Msg 0x468", "*DoEvent: Posting event firing message",
                                               "*EventWindowProc: Firing StatusUpdateEvent", "-DoEvent: Msg 0x468"};
    std::vector<std::string> eventLines;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(eventLines),
                 [](const std::string& l) { return l[0] == '*' || l.rfind("+DoEvent", 0) == 0 || l.rfind("-DoEvent", 0) == 0; });
    EXPECT_EQ(eventLines, expected);

    DrawerClosed();
    ASSERT_TRUE(controlObject.WaitForUpdates(2));
    updates = controlObject.Updates();
    EXPECT_EQ(Statuses(updates), (std::vector<long>{1, 0}));
    EXPECT_EQ(updates[1].threadId, control.Id());
}

// While frozen, the held event is posted again and again, three posts seen, yet never fired. The
// drawer closes during the freeze. The unfreeze then delivers 1 and then 0, so the held event
// still carries the status it was raised with.
TEST_F(StatusEventsTest, FrozenEventIsHeldThenDeliveredOnceWithItsOwnValue) {
    Enable();
    service->Events().SetFreezeEvents(1);
    DrawerOpen();
    ASSERT_TRUE(SeeLine("*DoEvent: Posting event firing message", 3)) << "held events are posted again";
    DrawerClosed();  // meanwhile; the held event keeps the value it was raised with
    ::Sleep(300);
    EXPECT_TRUE(controlObject.Updates().empty());

    service->Events().SetFreezeEvents(0);
    ASSERT_TRUE(controlObject.WaitForUpdates(2));
    EXPECT_EQ(Statuses(controlObject.Updates()), (std::vector<long>{1, 0}));
}

// CloseService on the control thread must return despite a held event. The EventClose and
// EventPreCloseRelease lines show the event side was shut down, and unfreezing afterwards delivers
// nothing.
TEST_F(StatusEventsTest, CloseWithAHeldEventReturnsAndNeverDeliversIt) {
    Enable();
    service->Events().SetFreezeEvents(1);
    DrawerOpen();
    ASSERT_TRUE(SeeLine("*DoEvent: Posting event firing message", 2));
    auto done = control.Post([&] {
        long rc = -1;
        service->CloseService(&rc);
        EXPECT_EQ(rc, 0);
    });
    ASSERT_TRUE(Returns(done));
    ASSERT_TRUE(SeeLine("*EventClose", 1));
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), "*EventPreCloseRelease"));
    service->Events().SetFreezeEvents(0);
    ::Sleep(300);
    EXPECT_TRUE(controlObject.Updates().empty());
}

// Disabling with a frozen change still pending must return within the timeout, leave DeviceEnabled
// at 0 and stop the monitor.
TEST_F(StatusEventsTest, DisableWithAPendingChangeReturns) {
    Enable();
    service->Events().SetFreezeEvents(1);
    DrawerOpen();
    ASSERT_TRUE(SeeLine("*DoEvent: Posting event firing message", 2));
    auto done = control.Post([&] { EXPECT_EQ(service->SetDeviceEnabled(0), S_OK); });
    ASSERT_TRUE(Returns(done));
    EXPECT_EQ(service->DeviceEnabled(), 0);
    EXPECT_FALSE(service->Monitor().Running());
}

// The callback disables from inside the delivery itself. An empty posted task that runs shows the
// control thread's loop still turns after that re-entrant call.
TEST_F(StatusEventsTest, DisableFromInsideTheStatusUpdateReturns) {
    controlObject.onStatusUpdate = [&](long) { EXPECT_EQ(service->SetDeviceEnabled(0), S_OK); };
    Enable();
    DrawerOpen();
    ASSERT_TRUE(controlObject.WaitForUpdates(1));
    auto responsive = control.Post([] {});
    ASSERT_TRUE(Returns(responsive));
    EXPECT_EQ(service->DeviceEnabled(), 0);
    controlObject.onStatusUpdate = nullptr;
}

// A second object on the same control thread gets its own event window, and the window class
// counts both users. The two objects read the same fake port, so one scripted byte reaches both
// control objects. The second object is closed and destroyed on the control thread before
// TearDown.
TEST_F(StatusEventsTest, TwoObjectsDeliverThroughTheirOwnWindows) {
    DeviceKey otherKey = DeviceKey::ForThisTest("StatusEventsOther");
    RecordingControlObject otherControlObject;
    std::unique_ptr<CSerialDraw> other = OpenOnControlThread(otherKey, &otherControlObject);
    EXPECT_NE(other->Events().Window(), service->Events().Window());
    EXPECT_GE(EventDelivery::WindowClassUsers(), 2);
    Enable();
    control.Run([&] { ASSERT_EQ(other->SetDeviceEnabled(1), S_OK); });

    DrawerOpen();
    ASSERT_TRUE(controlObject.WaitForUpdates(1));
    ASSERT_TRUE(otherControlObject.WaitForUpdates(1));
    EXPECT_EQ(Statuses(otherControlObject.Updates()), std::vector<long>{1});
    control.Run([&] {
        long rc = 0;
        other->CloseService(&rc);
        other.reset();
    });
}

// With the drawer closed, the wait returns 0 at once, State reads 2 and no tone plays.
TEST_F(StatusEventsTest, WaitForDrawerCloseWithTheDrawerClosedReturnsAtOnceWithoutTone) {
    Enable();
    long rc = -1;
    control.Run([&] { service->WaitForDrawerClose(-1, 1000, 10, 10, &rc); });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(service->State(), 2);
    EXPECT_TRUE(Tones::Take().empty());
}

// Without an enable, the wait fails with 105.
TEST_F(StatusEventsTest, WaitForDrawerCloseWhileDisabled) {
    long rc = -1;
    control.Run([&] { service->WaitForDrawerClose(0, 1000, 10, 10, &rc); });
    EXPECT_EQ(rc, 105);
}

// Tones are recorded as (frequency, duration), and the first is (2000, 5) from the arguments. The
// call must still be running after three tones. Once the drawer closes it returns 0, and at most
// one more tone may follow.
TEST_F(StatusEventsTest, BeepsAfterTheTimeoutUntilTheDrawerCloses) {
    Enable();
    DrawerOpen();
    ASSERT_TRUE(controlObject.WaitForUpdates(1));
    long rc = -1;
    auto done = control.Post([&] { service->WaitForDrawerClose(0, 2000, 5, 5, &rc); });
    std::vector<std::pair<DWORD, DWORD>> tones;
    ASSERT_TRUE(Eventually([&] {
        for (auto& tone : Tones::Take()) tones.push_back(tone);
        return tones.size() >= 3;
    }));
    EXPECT_EQ(tones[0], std::make_pair(DWORD{2000}, DWORD{5}));
    EXPECT_EQ(done.wait_for(0s), std::future_status::timeout) << "returned with the drawer open";

    DrawerClosed();
    ASSERT_TRUE(Returns(done));
    EXPECT_EQ(rc, 0);
    Tones::Take();
    ::Sleep(300);
    EXPECT_LE(Tones::Take().size(), 1u) << "beeping goes on after the drawer closed";
}

TEST_F(StatusEventsTest, WaitForDrawerCloseDeliversAPendingChangeAndReturns) {
    Enable();
    long rc = -1;
    // The monitor sees the drawer open while the control thread is busy, so its update is still
    // pending when WaitForDrawerClose starts waiting on that same thread.
    auto done = control.Post([&] {
        DrawerOpen();
        ::Sleep(600);
        service->WaitForDrawerClose(-1, 1000, 5, 5, &rc);
    });
    // The update must arrive while the wait is still running on the control thread, so the wait
    // itself lets the pending delivery through.
    ASSERT_TRUE(controlObject.WaitForUpdates(1)) << "the pending update was not delivered during the wait";
    EXPECT_EQ(done.wait_for(0s), std::future_status::timeout);
    DrawerClosed();
    ASSERT_TRUE(Returns(done));
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(controlObject.WaitForUpdates(2));
    EXPECT_EQ(Statuses(controlObject.Updates()), (std::vector<long>{1, 0}));
}

// The control object hears each change once, also when WaitForDrawerClose's own query saw it
// first: the monitor compares with what it last reported, not with the query before.
TEST_F(StatusEventsTest, CloseSeenFirstByWaitForDrawerCloseIsStillReportedOnce) {
    Enable();
    service->Events().SetFreezeEvents(1);
    DrawerOpen();
    ASSERT_TRUE(SeeLine("*DoEvent: Posting event firing message", 2)) << "the monitor holds the opening";
    DrawerClosed();
    long rc = -1;
    control.Run([&] { service->WaitForDrawerClose(-1, 1000, 5, 5, &rc); });  // its query sees the close
    EXPECT_EQ(rc, 0);
    service->Events().SetFreezeEvents(0);
    ASSERT_TRUE(controlObject.WaitForUpdates(2)) << "the control object still believes the drawer open";
    // Gives the monitor more queries to report a duplicate close before the statuses are compared.
    WaitForQueries(3);
    EXPECT_EQ(Statuses(controlObject.Updates()), (std::vector<long>{1, 0}));
}

// A change whose delivery the disable gave up was never heard: the next enable reports it.
// A change made while disabled is reported against the value the enable starts from.
TEST_F(StatusEventsTest, ChangesAcrossADisableAreReportedAtTheNextEnable) {
    Enable();
    service->Events().SetFreezeEvents(1);
    DrawerOpen();
    ASSERT_TRUE(SeeLine("*DoEvent: Posting event firing message", 2));
    // The disable gives up the frozen opening, and unfreezing afterwards delivers nothing.
    control.Run([&] { ASSERT_EQ(service->SetDeviceEnabled(0), S_OK); });
    service->Events().SetFreezeEvents(0);
    EXPECT_TRUE(controlObject.Updates().empty());

    Enable();  // the drawer is still open
    ASSERT_TRUE(controlObject.WaitForUpdates(1)) << "the opening given up at the disable was lost";
    EXPECT_EQ(Statuses(controlObject.Updates()), std::vector<long>{1});

    // The drawer closes while disabled. The next enable starts from the last reported value, 1, so
    // it reports 0.
    control.Run([&] { ASSERT_EQ(service->SetDeviceEnabled(0), S_OK); });
    DrawerClosed();
    Enable();
    ASSERT_TRUE(controlObject.WaitForUpdates(2));
    WaitForQueries(2);
    EXPECT_EQ(Statuses(controlObject.Updates()), (std::vector<long>{1, 0}));
}

// Frequency 10 and -3 become 37, 32767 is kept, and 40000 comes back as 32000. Negative duration
// and delay become 0. Each wait uses timeout 0 with the drawer closed, and every call returns 0.
TEST_F(StatusEventsTest, BeepSettingsAreClamped) {
    Enable();
    struct Case { long frequency, duration, delay, expectedFrequency, expectedDuration, expectedDelay; };
    for (const Case& c : {Case{10, 5, 5, 37, 5, 5}, Case{40000, 5, 5, 32000, 5, 5}, Case{32767, 5, 5, 32767, 5, 5},
                          Case{1000, -5, -1, 1000, 0, 0}, Case{-3, 0, 0, 37, 0, 0}}) {
        long rc = -1;
        control.Run([&] { service->WaitForDrawerClose(0, c.frequency, c.duration, c.delay, &rc); });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(service->Monitor().BeepFrequency(), c.expectedFrequency) << c.frequency;
        EXPECT_EQ(service->Monitor().BeepDuration(), c.expectedDuration) << c.duration;
        EXPECT_EQ(service->Monitor().BeepDelay(), c.expectedDelay) << c.delay;
    }
}

// Enabling adds exactly two threads to the process. Destroying the object without CloseService, on
// the control thread, must bring the count back to what it was before.
TEST_F(StatusEventsTest, LastReleaseWhileEnabledLeavesNoThread) {
    const int before = ThreadsOfThisProcess();
    DeviceKey otherKey = DeviceKey::ForThisTest("StatusEventsRelease");
    RecordingControlObject otherControlObject;
    std::unique_ptr<CSerialDraw> other = OpenOnControlThread(otherKey, &otherControlObject);
    control.Run([&] { ASSERT_EQ(other->SetDeviceEnabled(1), S_OK); });
    EXPECT_EQ(ThreadsOfThisProcess(), before + 2);
    control.Run([&] { other.reset(); });  // no CloseService: the control object forgot it
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

}  // namespace
