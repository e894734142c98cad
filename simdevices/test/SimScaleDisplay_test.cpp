// The simulated scale and line display through their OPOS controls.
#include <gtest/gtest.h>

#include <thread>

#include "FeedClient.h"
#include "LateBound.h"
#include "OposLineDisplay.h"
#include "OposScale.h"
#include "SimDeviceFixture.h"
#include "unique_resource.h"

using namespace opos;
using com::LongArg;

namespace simtest {
namespace {

// ReadWeight writes the weight read back into *weight through the reference argument; the tests
// check it after the call.
class SimScale : public SimDevice {
protected:
    SimScale() : SimDevice(kScale) {}
    long ReadWeight(long* weight, long timeout) {
        return Call(L"ReadWeight", {com::LongRefArg(weight), LongArg(timeout)});
    }
};

// Weights are in grams up to 15000. Timeout 0 with nothing fed gives OPOS_E_TIMEOUT, 1250 reads
// back unchanged, and 20000 exceeds the maximum, giving OPOS_E_EXTENDED with the overweight code.
// A negative weight is refused by the feed, and a timeout of -2 is illegal.
TEST_F(SimScale, ReadWeightAnswersTheWeightOnTheScaleInGrams) {
    EXPECT_EQ(Number(L"WeightUnit"), SCAL_WU_GRAM);
    EXPECT_EQ(Number(L"MaximumWeight"), 15000);
    long weight = -1;
    EXPECT_EQ(ReadWeight(&weight, 0), OPOS_E_TIMEOUT) << "nothing on the scale";
    EXPECT_EQ(Feed(L"weight 1250"), L"OK weight 1250");
    EXPECT_EQ(ReadWeight(&weight, 0), OPOS_SUCCESS);
    EXPECT_EQ(weight, 1250);
    Feed(L"weight 20000");
    EXPECT_EQ(ReadWeight(&weight, 0), OPOS_E_EXTENDED);
    EXPECT_EQ(Number(L"ResultCodeExtended"), OPOS_ESCAL_OVERWEIGHT);
    EXPECT_EQ(Feed(L"weight -5").rfind(L"ERROR usage", 0), 0u);
    EXPECT_EQ(Call(L"ReadWeight", {com::LongRefArg(&weight), LongArg(-2)}), OPOS_E_ILLEGAL);
}

TEST_F(SimScale, ReadWeightWaitsForAWeightPutOnMeanwhile) {
    // The feed's reply comes only while ReadWeight runs this thread's messages.
    std::wstring reply;
    // The helper sends the weight while ReadWeight waits up to 20000 ms, and reply is read only
    // after join.
    std::thread feeder([&] { simfeed::SendCommand(key_->Name(), L"weight 480", &reply); });
    long weight = 0;
    const long rc = ReadWeight(&weight, 20000);
    feeder.join();
    EXPECT_EQ(rc, OPOS_SUCCESS);
    EXPECT_EQ(weight, 480);
    EXPECT_EQ(std::string(reply.begin(), reply.end()), "OK weight 480");
}

class SimLineDisplay : public SimDevice {
protected:
    SimLineDisplay() : SimDevice(kLineDisplay) {}
    long DisplayText(const wchar_t* text, long attribute) {
        unique_bstr data(::SysAllocString(text));
        return Call(L"DisplayText", {com::BstrArg(data.get()), LongArg(attribute)});
    }
    // The display as "show" reads it back: row 0, row 1, blink flags 0, blink flags 1.
    std::vector<std::wstring> Shown() {
        // The reply is "OK " followed by four fields split on '|'. When find returns npos, substr
        // takes the rest of the line as the last field. resize keeps four entries even if the
        // count check fails, so the callers' indexing stays in range.
        std::wstring reply = Feed(L"show");
        EXPECT_EQ(reply.rfind(L"OK ", 0), 0u);
        std::vector<std::wstring> parts;
        reply.erase(0, 3);
        for (size_t at = 0;;) {
            const size_t bar = reply.find(L'|', at);
            parts.push_back(reply.substr(at, bar - at));
            if (bar == std::wstring::npos) break;
            at = bar + 1;
        }
        EXPECT_EQ(parts.size(), 4u);
        parts.resize(4);
        return parts;
    }
};

// Each line starts at column 0 of the row after the cursor's. The third line is skipped because
// the row after row 1 is 2, not below Rows. Both written lines blink: the five cells of "Hello"
// and all of row 1, cut at 20 columns.
TEST_F(SimLineDisplay, ThreeLinesOnTwoRowsShowTheFirstTwoBlinking) {
    // As the tester's "Display Text" writes a memo of three lines with "Blink" ticked.
    ASSERT_EQ(Call(L"ClearText"), OPOS_SUCCESS);
    long row = Number(L"CursorRow");
    for (const wchar_t* line : {L"Hello", L"A line much longer than twenty", L"Third"}) {
        Set(L"CursorColumn", LongArg(0));
        if (row < Number(L"Rows")) {
            Set(L"CursorRow", LongArg(row));
            EXPECT_EQ(DisplayText(line, DISP_DT_BLINK), OPOS_SUCCESS);
        }
        row = Number(L"CursorRow") + 1;
    }
    const std::vector<std::wstring> shown = Shown();
    EXPECT_EQ(shown[0], L"Hello               ");
    EXPECT_EQ(shown[1], L"A line much longer t") << "no wrap";
    EXPECT_EQ(shown[2], L"11111000000000000000");
    EXPECT_EQ(shown[3], std::wstring(20, L'1'));

    // Writing \x01 at row 0, column 0 without blink replaces the H with the control glyph and
    // clears only that cell's blink flag.
    Set(L"CursorRow", LongArg(0));
    Set(L"CursorColumn", LongArg(0));
    EXPECT_EQ(DisplayText(L"\x01", DISP_DT_NORMAL), OPOS_SUCCESS);
    EXPECT_EQ(Shown()[0], L"\u00B7ello               ") << "a control character as a middle dot, not blinking";
    EXPECT_EQ(Shown()[2][0], L'0');
}

// Refused writes keep the previous value, and CursorColumn accepts 20, one past the last column.
// An unknown DisplayText attribute and a character set outside CharacterSetList are illegal, the
// feed's error command is unknown to a display, and a disabled display answers OPOS_E_DISABLED.
TEST_F(SimLineDisplay, OutOfRangeValuesAreIllegalAndChangeNothing) {
    EXPECT_EQ(Number(L"Rows"), 2);
    EXPECT_EQ(Number(L"Columns"), 20);
    EXPECT_EQ(Set(L"CursorRow", LongArg(1)), OPOS_SUCCESS);
    EXPECT_EQ(Set(L"CursorRow", LongArg(2)), OPOS_E_ILLEGAL);
    EXPECT_EQ(Set(L"CursorRow", LongArg(-1)), OPOS_E_ILLEGAL);
    EXPECT_EQ(Number(L"CursorRow"), 1);
    EXPECT_EQ(Set(L"CursorColumn", LongArg(21)), OPOS_E_ILLEGAL);
    EXPECT_EQ(Set(L"CursorColumn", LongArg(20)), OPOS_SUCCESS) << "just past the end";
    EXPECT_EQ(DisplayText(L"x", 7), OPOS_E_ILLEGAL) << "no such attribute";
    EXPECT_EQ(Text(L"CharacterSetList"), L"437,850,1252,997,998");
    EXPECT_EQ(Set(L"CharacterSet", LongArg(850)), OPOS_SUCCESS);
    EXPECT_EQ(Set(L"CharacterSet", LongArg(1234)), OPOS_E_ILLEGAL);
    EXPECT_EQ(Number(L"CharacterSet"), 850);
    EXPECT_EQ(Feed(L"error 201"), L"ERROR unknown command 'error'") << "a display reads no input";
    ASSERT_EQ(Set(L"DeviceEnabled", com::BoolArg(false)), OPOS_SUCCESS);
    EXPECT_EQ(DisplayText(L"x", DISP_DT_NORMAL), OPOS_E_DISABLED);
}

}  // namespace
}  // namespace simtest
