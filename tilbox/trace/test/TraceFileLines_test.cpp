// Lines at levels 12 and 13: which file, and exactly which bytes.
#include <gtest/gtest.h>

#include "TraceLog.h"
#include "TraceTestSupport.h"

namespace tilbox {
namespace {

using test::FixedClock;
using test::LocalTime;
using test::ReadFileBytes;


// Every test here starts at level 12 with FixedClock at 12/07 14:05:09, so lines go to
// kFixedClockFile, TRACE_PTR0114: day 7 mod 3 is 1 and the hour is 14.
class TraceFileLines : public test::FixedClockTraceTest {
protected:
    TraceFileLines() : FixedClockTraceTest(12) {}
};

// A file line is the timestamp with no separator, then the message, then CR LF; level 12 sends
// nothing to the debugger sink.
TEST_F(TraceFileLines, StartWithTimestampAndEndInCrLf) {
    log.Line("+ CloseService()");
    EXPECT_EQ(log.TracePath(), test::kFixedClockFile);
    EXPECT_EQ(ReadFileBytes(test::kFixedClockFile), "12/07 14:05:09+ CloseService()\r\n");
    EXPECT_TRUE(test::RecordedOutput().empty());
}

// Level 13 also writes the file. The second line keeps hour 14 on day 7, so it lands in the same
// file after the first.
TEST_F(TraceFileLines, AreAppendedToWhatTheFileHolds) {
    log.SetLevel(13);
    log.Line("+ CheckHealth(%d)", 1);
    test::SetFixedTime(LocalTime(12, 7, 14, 59, 58));
    log.Line("- CheckHealth: ok");
    EXPECT_EQ(ReadFileBytes(test::kFixedClockFile),
              "12/07 14:05:09+ CheckHealth(1)\r\n"
              "12/07 14:59:58- CheckHealth: ok\r\n");
}

// Day 10 mod 3 is 1, the same as day 7, so "third" joins "first" in TRACE_PTR0114 while 15:00 gets
// TRACE_PTR0115. TracePath names the file of the latest line.
TEST_F(TraceFileLines, GoToTheFileOfTheirHour) {
    log.Line("first");
    test::SetFixedTime(LocalTime(12, 7, 15, 0, 0));
    log.Line("second");
    test::SetFixedTime(LocalTime(12, 10, 14, 0, 0));  // three days on: the same name again
    log.Line("third");
    EXPECT_EQ(log.TracePath(), test::kFixedClockFile);
    EXPECT_EQ(ReadFileBytes(test::kFixedClockFile), "12/07 14:05:09first\r\n12/10 14:00:00third\r\n");
    EXPECT_EQ(ReadFileBytes("c:\\PTR_LOG\\TRACE_PTR0115.log"), "12/07 15:00:00second\r\n");
}

// A bare line feed in the message turns into CR LF, and the continuation line gets no timestamp of
// its own.
TEST_F(TraceFileLines, LineFeedsInsideAMessageBecomeContinuationLines) {
    log.Line("  EventInit: Failed RegisterClass %lu\n    %s", 1410ul, "Class already exists.");
    EXPECT_EQ(ReadFileBytes(test::kFixedClockFile),
              "12/07 14:05:09  EventInit: Failed RegisterClass 1410\r\n"
              "    Class already exists.\r\n");
}

TEST_F(TraceFileLines, KeepMessagesOfAnyLength) {
    const std::string longText(100000, 'x');
    log.Line("- DirectIO(%d, %s)", 7, longText.c_str());
    EXPECT_EQ(ReadFileBytes(test::kFixedClockFile), "12/07 14:05:09- DirectIO(7, " + longText + ")\r\n");
}

// The local time is read before and after the line, so the test still passes when the clock moves
// to a new second or hour while the line is written.
TEST_F(TraceFileLines, UseTheLocalClockByDefault) {
    log.SetClock(nullptr);
    SYSTEMTIME before, after;
    ::GetLocalTime(&before);
    log.Line("+ ClaimDevice(%d)", 1000);
    ::GetLocalTime(&after);

    const std::string path = log.TracePath();
    ASSERT_TRUE(path == TraceFileName(before) || path == TraceFileName(after)) << path;
    const std::string bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes == TraceTimestamp(before) + "+ ClaimDevice(1000)\r\n" ||
                bytes == TraceTimestamp(after) + "+ ClaimDevice(1000)\r\n")
        << bytes;
}

// A plain file named c:\PTR_LOG stops the directory from being made. The line is lost, the file
// keeps its bytes, and the debugger gets nothing. TracePath still names the file the line was
// meant for.
TEST_F(TraceFileLines, AreDroppedQuietlyWhenTheDirectoryCannotBeMade) {
    test::WriteFileBytes(test::kTraceDirectory, "not a directory");
    log.Line("+ OpenDrawer()");
    EXPECT_EQ(log.TracePath(), test::kFixedClockFile);
    EXPECT_EQ(ReadFileBytes(test::kTraceDirectory), "not a directory");
    EXPECT_TRUE(test::RecordedOutput().empty());
}

// With a null format, neither Line nor Error creates the directory, and TracePath stays empty.
TEST_F(TraceFileLines, NeedAFormat) {
    const char* none = nullptr;
    log.Line(none);
    log.Error(none, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(test::PathExists(test::kTraceDirectory));
    EXPECT_EQ(log.TracePath(), "");
}

}  // namespace
}  // namespace tilbox
