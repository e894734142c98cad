// The simulated MSR through the OPOS MSR control: swipes, decoding, input errors and the
// error responses.
#include <gtest/gtest.h>

#include "LateBound.h"
#include "OposMsr.h"
#include "OposNumbers.h"
#include "SimDeviceFixture.h"

using namespace opos;
using com::BoolArg;

namespace simtest {
namespace {

// A feed swipe command carrying track 1 and track 2 as swiped, with their sentinels, separated by
// '|'.
constexpr wchar_t kVisa[] =
    L"swipe %B4111111111111111^DOE/JOHN A.MR^2512101000000000?|;4111111111111111=25121010000000000?";

class SimMsr : public SimDevice {
protected:
    SimMsr() : SimDevice(kMsr) {}
    // As the tester's MSR page does: every data event re-arms data events.
    void ReArmOnData() {
        // Set runs inside the sink's callback, so data events are enabled again before the handler
        // returns; otherwise DataEventEnabled is false after each delivery, as OPOS requires, and
        // later input would wait.
        sink_.onEvent = [this](DISPID id) {
            if (id == DISPID_DataEvent) Set(L"DataEventEnabled", BoolArg(true));
        };
    }
    // Reads a string property and narrows it, so the tests can compare it with char literals.
    std::string Narrow(const wchar_t* name) {
        const std::wstring text = Text(name);
        return std::string(text.begin(), text.end());
    }
};

TEST_F(SimMsr, SwipeFillsTheTracksAndTheDecodedFieldsOnlyWhileDecoding) {
    ReArmOnData();  // decoding is off after Open
    // rfind at position 0 tests for the "OK" prefix, the reply that says the swipe was accepted.
    EXPECT_EQ(Feed(kVisa).rfind(L"OK", 0), 0u);
    WaitForEvents(1);
    EXPECT_EQ(sink_.events[0].id, DISPID_DataEvent);
    EXPECT_EQ(Narrow(L"Track1Data"), "B4111111111111111^DOE/JOHN A.MR^2512101000000000");
    EXPECT_EQ(Narrow(L"Track2Data"), "4111111111111111=25121010000000000");
    for (const wchar_t* field : {L"AccountNumber", L"ExpirationDate", L"ServiceCode", L"Title", L"FirstName",
                                 L"MiddleInitial", L"Surname", L"Suffix"})
        EXPECT_EQ(Narrow(field), "") << std::string(field, field + wcslen(field));

    // With both properties on, the next swipe is the example card named suffix, whose account,
    // expiry and name with a suffix differ from kVisa's.
    ASSERT_EQ(Set(L"DecodeData", BoolArg(true)), OPOS_SUCCESS);
    ASSERT_EQ(Set(L"ParseDecodeData", BoolArg(true)), OPOS_SUCCESS);
    Feed(L"card suffix");
    // The count is two because the earlier DataEvent is still in the sink.
    WaitForEvents(2);
    EXPECT_EQ(Narrow(L"AccountNumber"), "4000056655665556");
    EXPECT_EQ(Narrow(L"ExpirationDate"), "2811");
    EXPECT_EQ(Narrow(L"ServiceCode"), "101");
    EXPECT_EQ(Narrow(L"Surname"), "DOE");
    EXPECT_EQ(Narrow(L"Suffix"), "JR");
    EXPECT_EQ(Narrow(L"FirstName"), "JOHN");
    EXPECT_EQ(Narrow(L"MiddleInitial"), "A");
    EXPECT_EQ(Narrow(L"Title"), "MR");
}

// With only track 2 asked for, a track 1 string without a start sentinel raises no error and stays
// out of Track1Data, and the decoded fields come from track 2.
TEST_F(SimMsr, TracksToReadLeavesOutTheTracksNotAsked) {
    ASSERT_EQ(Set(L"TracksToRead", com::LongArg(MSR_TR_2)), OPOS_SUCCESS);
    ASSERT_EQ(Set(L"DecodeData", BoolArg(true)), OPOS_SUCCESS);
    ASSERT_EQ(Set(L"ParseDecodeData", BoolArg(true)), OPOS_SUCCESS);
    Feed(L"swipe B-not-a-track-1|;4111111111111111=25121010000000000?");
    WaitForEvents(1);
    EXPECT_EQ(sink_.events[0].id, DISPID_DataEvent) << "track 1 is not read, so it has no error";
    EXPECT_EQ(Narrow(L"Track1Data"), "");
    EXPECT_EQ(Narrow(L"AccountNumber"), "4111111111111111") << "decoded from track 2";
    // 16 is not among the accepted TracksToRead values, so the write is refused.
    EXPECT_EQ(Set(L"TracksToRead", com::LongArg(16)), OPOS_E_ILLEGAL);
}

// One bad swipe: the instance's name, the feed command to send, and the extended code the error
// must carry.
struct BadSwipe {
    const char* label;
    const wchar_t* command;
    long extended;
};

class SimMsrBadTrack : public SimMsr, public ::testing::WithParamInterface<BadSwipe> {};

// The error arrives as OPOS_E_EXTENDED with the track's code, locus input and clear offered as the
// response, and nothing is left counted as data.
TEST_P(SimMsrBadTrack, GivesAnInputErrorWithTheTracksCode) {
    EXPECT_EQ(Feed(GetParam().command).rfind(L"OK", 0), 0u);
    WaitForEvents(1);
    const controltest::RecordedEvent& error = sink_.events[0];
    EXPECT_EQ(error.id, DISPID_ErrorEvent);
    EXPECT_EQ(error.args, (std::vector<long>{OPOS_E_EXTENDED, GetParam().extended, OPOS_EL_INPUT, OPOS_ER_CLEAR}));
    EXPECT_EQ(Number(L"DataEventEnabled"), 0) << "re-armed by the handler, as after data";
    EXPECT_EQ(Number(L"DataCount"), 0);
}

// An empty side of the '|' stands for an unswiped track. The last case injects an error through
// the error command instead of a swipe, and the lambda names each instance after its label.
INSTANTIATE_TEST_SUITE_P(
    Tracks, SimMsrBadTrack,
    ::testing::Values(BadSwipe{"Start", L"swipe B4111^DOE^2512?|", OPOS_EMSR_START},
                      BadSwipe{"End", L"swipe |;4111=2512", OPOS_EMSR_END},
                      BadSwipe{"Parity", L"swipe |;41A1=2512?", OPOS_EMSR_PARITY},
                      BadSwipe{"Lrc", L"swipe |;123?5", OPOS_EMSR_LRC},
                      BadSwipe{"Injected", L"error 204", OPOS_EMSR_LRC}),
    [](const auto& info) { return std::string(info.param.label); });

// Data waiting behind disarmed data events, then a bad swipe.
class SimMsrQueued : public SimMsr {
protected:
    // Data events are off while feeding, so the good swipe stays queued (DataCount 1) and the
    // badstart card puts the device into the error state. RunPending then shows that nothing was
    // delivered meanwhile.
    void SetUp() override {
        SimMsr::SetUp();
        ReArmOnData();
        ASSERT_EQ(Set(L"DataEventEnabled", BoolArg(false)), OPOS_SUCCESS);
        Feed(kVisa);
        Feed(L"card badstart");
        RunPending();
        ASSERT_TRUE(sink_.events.empty());
        ASSERT_EQ(Number(L"DataCount"), 1);
        ASSERT_EQ(Number(L"State"), OPOS_S_ERROR);
    }
};

// Once data events are on again, the queued error comes first with locus input-data, offering
// continue-input. With that response kept, the queued data follows, then the error again with
// locus input and response clear, leaving no data and the device idle.
TEST_F(SimMsrQueued, ErrorComesFirstWithLocusInputDataAndContinueInputDeliversTheDataThenTheErrorAgain) {
    ASSERT_EQ(Set(L"DataEventEnabled", BoolArg(true)), OPOS_SUCCESS);
    WaitForEvents(3);
    ASSERT_EQ(sink_.events.size(), 3u);
    EXPECT_EQ(sink_.events[0].id, DISPID_ErrorEvent);
    EXPECT_EQ(sink_.events[0].args,
              (std::vector<long>{OPOS_E_EXTENDED, OPOS_EMSR_START, OPOS_EL_INPUT_DATA, OPOS_ER_CONTINUEINPUT}));
    EXPECT_EQ(sink_.events[1].id, DISPID_DataEvent);
    EXPECT_EQ(sink_.events[2].id, DISPID_ErrorEvent);
    EXPECT_EQ(sink_.events[2].args, (std::vector<long>{OPOS_E_EXTENDED, OPOS_EMSR_START, OPOS_EL_INPUT, OPOS_ER_CLEAR}));
    EXPECT_EQ(Number(L"DataCount"), 0);
    EXPECT_EQ(Number(L"State"), OPOS_S_IDLE);
}

// Answering clear to the first error discards the queued data, so only one event arrives, and
// RunPending confirms that nothing more is due.
TEST_F(SimMsrQueued, ClearResponseDropsTheQueuedData) {
    sink_.errorResponse = OPOS_ER_CLEAR;
    ASSERT_EQ(Set(L"DataEventEnabled", BoolArg(true)), OPOS_SUCCESS);
    WaitForEvents(1);
    RunPending();
    ASSERT_EQ(sink_.events.size(), 1u) << "no data follows a cleared error";
    EXPECT_EQ(Number(L"DataCount"), 0);
    EXPECT_EQ(Number(L"State"), OPOS_S_IDLE);
}

// Retry puts the same input-data error back in front, so the second event repeats it. Answered
// clear, it drops the queued data and no third event comes.
TEST_F(SimMsrQueued, RetryResponseDeliversTheErrorAgain) {
    sink_.errorResponse = OPOS_ER_RETRY;
    sink_.onEvent = [this](DISPID) {
        sink_.errorResponse = OPOS_ER_CLEAR;  // from the second error on
    };
    ASSERT_EQ(Set(L"DataEventEnabled", BoolArg(true)), OPOS_SUCCESS);
    WaitForEvents(2);
    RunPending();
    ASSERT_EQ(sink_.events.size(), 2u);
    EXPECT_EQ(sink_.events[1].id, DISPID_ErrorEvent);
    EXPECT_EQ(sink_.events[1].args[2], OPOS_EL_INPUT_DATA);
    EXPECT_EQ(Number(L"DataCount"), 0);
}

// While the device is disabled, each feed command here gets an ERROR reply, and once it is enabled
// again there is nothing to deliver.
TEST_F(SimMsr, FeedingADisabledDeviceQueuesNothing) {
    ASSERT_EQ(Set(L"DeviceEnabled", BoolArg(false)), OPOS_SUCCESS);
    EXPECT_EQ(Feed(kVisa), L"ERROR device not enabled");
    EXPECT_EQ(Feed(L"card nosuchcard").rfind(L"ERROR no example card", 0), 0u);
    EXPECT_EQ(Feed(L"jump"), L"ERROR unknown command 'jump'");
    ASSERT_EQ(Set(L"DeviceEnabled", BoolArg(true)), OPOS_SUCCESS);
    RunPending();
    EXPECT_TRUE(sink_.events.empty());
    EXPECT_EQ(Number(L"DataCount"), 0);
}

}  // namespace
}  // namespace simtest

namespace simtest {
namespace {

// The MSR fixture with the device window requested, set in the constructor so it is in place
// before SetUp opens the device.
class SimMsrWindow : public SimMsr {
protected:
    SimMsrWindow() { showWindow_ = true; }
};

// Drives the window the way a person would: the card list is control 103 and the swipe is a click
// on control 1.
TEST_F(SimMsrWindow, ChosenExampleCardIsSwipedByTheButton) {
    ASSERT_EQ(Set(L"DecodeData", BoolArg(true)), OPOS_SUCCESS);
    ASSERT_EQ(Set(L"ParseDecodeData", BoolArg(true)), OPOS_SUCCESS);
    const HWND window = DeviceWindow(L"MSR");
    ASSERT_NE(window, nullptr);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand for the window to
    // take the choice before the button is clicked.
    const HWND cards = ::GetDlgItem(window, 103);
    // With -1 as the start index the whole list is searched, case-insensitively; CB_ERR means no
    // visa entry is offered.
    const LRESULT visa = ::SendMessageW(cards, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(L"visa"));
    ASSERT_NE(visa, CB_ERR);
    ::SendMessageW(cards, CB_SETCURSEL, static_cast<WPARAM>(visa), 0);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(103, CBN_SELCHANGE), reinterpret_cast<LPARAM>(cards));
    ::SendMessageW(::GetDlgItem(window, 1), BM_CLICK, 0, 0);
    WaitForEvents(1);
    EXPECT_EQ(sink_.events[0].id, DISPID_DataEvent);
    EXPECT_EQ(Narrow(L"Track2Data"), "4111111111111111=25121010000000000");
    EXPECT_EQ(Narrow(L"Surname"), "DOE");
}

}  // namespace
}  // namespace simtest
