// Error: a code and the system's text for it, through the same line writer.
#include <gtest/gtest.h>

#include "TraceLog.h"
#include "TraceTestSupport.h"

namespace tilbox {
namespace {

using test::RecordedOutput;
using Output = std::vector<std::string>;

// A customer-defined code: the system has no text for it.
constexpr DWORD kCodeWithoutText = 0x20001234;

// Judging by the expected names and stamps, the fixed clock reads 12/07 14:05:09, which gives day
// 7 % 3 = 1 and file TRACE_PTR0114.log.
class TraceErrors : public test::FixedClockTraceTest {
protected:
    // Level 1, so lines reach the recorded sink until a test raises the level.
    TraceErrors() : FixedClockTraceTest(1) {}
};

TEST_F(TraceErrors, CodeZeroWritesNothing) {
    // Code zero returns before any work, at level 1 and at 12; the absent directory shows that no
    // file was even opened.
    log.Error(" Reg.Open error %d", ERROR_SUCCESS);
    log.SetLevel(12);
    log.Error("  EventInit: Failed RegisterClass %lu\n    %s", ERROR_SUCCESS);
    EXPECT_TRUE(RecordedOutput().empty());
    EXPECT_FALSE(test::PathExists(test::kTraceDirectory));
}

TEST_F(TraceErrors, OnePlaceholderShowsOnlyTheCode) {
    // Error always passes the system text as a second argument; a format with one placeholder
    // simply ignores it. 0x20001234 prints as 536875572.
    log.Error(" Reg.QueryDWORDValue error %d", ERROR_FILE_NOT_FOUND);
    log.Error(" Reg.QueryStringValue error %d", kCodeWithoutText);
    EXPECT_EQ(RecordedOutput(), (Output{" Reg.QueryDWORDValue error 2", "\r\n",
                                        " Reg.QueryStringValue error 536875572", "\r\n"}));
}

TEST_F(TraceErrors, KnownCodeBringsTheSystemTextWithoutItsLineBreak) {
    log.Error("code %lu: <%s>", ERROR_FILE_NOT_FOUND);
    const Output output = RecordedOutput();
    ASSERT_EQ(output.size(), 2u);
    const std::string& line = output[0];
    const std::string prefix = "code 2: <";
    ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
    ASSERT_EQ(line.back(), '>') << line;
    const std::string text = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "[Unknown]");
    // The system text must end without a CR or LF, which SystemMessage is expected to strip.
    EXPECT_EQ(text.find_last_of("\r\n"), std::string::npos) << "[" << text << "]";
}

TEST_F(TraceErrors, UnknownCodeBringsUnknown) {
    log.Error("code %lu: %s", kCodeWithoutText);
    EXPECT_EQ(RecordedOutput(), (Output{"code 536875572: [Unknown]", "\r\n"}));
}

TEST_F(TraceErrors, TextOnTheNextLineOfTheFile) {
    log.SetLevel(12);
    // The "\n" in the format becomes CR LF in the text-mode file, so the system text sits on the
    // file's second line.
    log.Error("  EventInit: Failed RegisterClass %lu\n    %s", kCodeWithoutText);
    EXPECT_EQ(test::ReadFileBytes("c:\\PTR_LOG\\TRACE_PTR0114.log"),
              "12/07 14:05:09  EventInit: Failed RegisterClass 536875572\r\n    [Unknown]\r\n");
}

TEST_F(TraceErrors, SystemTextEndsTheFileLineWithASingleCrLf) {
    log.SetLevel(13);
    log.Error("  EventInit: Failed RegisterClass %lu\n    %s", ERROR_FILE_NOT_FOUND);
    const std::string bytes = test::ReadFileBytes("c:\\PTR_LOG\\TRACE_PTR0114.log");
    const std::string first = "12/07 14:05:09  EventInit: Failed RegisterClass 2\r\n    ";
    ASSERT_EQ(bytes.compare(0, first.size(), first), 0) << bytes;
    const std::string rest = bytes.substr(first.size());
    ASSERT_GE(rest.size(), 3u) << bytes;
    // The first CR LF and the first CR both fall at the very end, so the system text adds no line
    // break of its own.
    EXPECT_EQ(rest.find("\r\n"), rest.size() - 2) << bytes;
    EXPECT_EQ(rest.find('\r'), rest.size() - 2) << bytes;
}

}  // namespace
}  // namespace tilbox
