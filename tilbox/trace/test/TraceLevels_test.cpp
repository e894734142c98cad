// Where a line goes for each level: the debugger output, a file, or nowhere.
#include <gtest/gtest.h>

#include "TraceLog.h"
#include "TraceTestSupport.h"

namespace tilbox {
namespace {

using test::RecordedOutput;
using Output = std::vector<std::string>;

// The log here writes to RecordingSink and uses FixedClock, so each test can check both the
// debugger output and the files.
class TraceLevels : public test::TraceDirectoryTest {
protected:
    TraceLevels() { log.SetClock(&test::FixedClock); }
    TraceLog log{&test::RecordingSink};
};

// The log starts at level 0 with a FileSize of 128 units. TraceFile and TracePath are empty until
// a line is written to a file.
TEST_F(TraceLevels, StartAtLevelZeroWithDefaultSettings) {
    EXPECT_EQ(log.Level(), 0);
    EXPECT_EQ(log.FileSize(), 128);
    EXPECT_EQ(log.TraceFile(), "");
    EXPECT_EQ(log.TracePath(), "");
}

// At level 1 each line takes two sink calls, first the bare message with no timestamp and then
// "\r\n" alone. No directory or file is made.
TEST_F(TraceLevels, OneSendsTheBareMessageThenCrLfToTheDebugger) {
    log.SetLevel(1);
    log.Line("+ CheckHealth(%d)", 2);
    log.Line("-  OK: trace file: %s,<%d>K ", "x.log", 128);
    EXPECT_EQ(RecordedOutput(), (Output{"+ CheckHealth(2)", "\r\n", "-  OK: trace file: x.log,<128>K ", "\r\n"}));
    EXPECT_FALSE(test::PathExists(test::kTraceDirectory));
    EXPECT_EQ(log.TracePath(), "");
}

// A 70000-character message reaches the sink whole, in a single call.
TEST_F(TraceLevels, OneSendsMessagesOfAnyLength) {
    log.SetLevel(1);
    const std::string longText(70000, 'y');
    log.Line("[%s]", longText.c_str());
    EXPECT_EQ(RecordedOutput(), (Output{"[" + longText + "]", "\r\n"}));
}

// With a null sink, level 1 drops both Line and Error output and writes no file in its place.
TEST_F(TraceLevels, OneWithoutASinkWritesNothing) {
    TraceLog silent(nullptr);
    silent.SetLevel(1);
    silent.Line("+ OpenDrawer()");
    silent.Error(" Reg.Open error %d", ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(test::PathExists(test::kTraceDirectory));
}

class TraceSilentLevels : public TraceLevels, public ::testing::WithParamInterface<int> {};

// At levels outside 1, 12 and 13, Line and Error reach neither the sink nor a file. This covers
// negative levels and 14, one past the file levels.
TEST_P(TraceSilentLevels, WriteNothingAnywhere) {
    log.SetLevel(GetParam());
    log.Line("-  OK: trace flag is %d", GetParam());
    log.Error(" Reg.QueryDWORDValue error %d", ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RecordedOutput().empty()) << "level " << GetParam();
    EXPECT_FALSE(test::PathExists(test::kTraceDirectory)) << "level " << GetParam();
    EXPECT_EQ(log.TracePath(), "") << "level " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Levels, TraceSilentLevels, ::testing::Values(0, 2, 11, 14, -1, -12));

}  // namespace
}  // namespace tilbox
