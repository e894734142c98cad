// Lines written at the same moment by several threads and several service objects.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "TraceLog.h"
#include "TraceTestSupport.h"

namespace tilbox {
namespace {

constexpr int kLinesPerThread = 300;
const std::string kPadding(200, '.');

std::string Message(char writer, int number) {
    char head[32];
    std::snprintf(head, sizeof head, "writer %c line %04d ", writer, number);
    return head + kPadding;
}

void WriteLines(TraceLog& log, char writer, int count) {
    for (int i = 0; i < count; ++i) log.Line("writer %c line %04d %s", writer, i, kPadding.c_str());
}

// Gives the other writer a chance to run between the two calls of one line.
void WINAPI YieldingSink(LPCSTR text) {
    test::RecordingSink(text);
    ::Sleep(0);
}

// Two service objects, as a status thread and the control object's thread would use them.
class TraceThreads : public test::TraceDirectoryTest {
protected:
    TraceThreads() {
        for (TraceLog* log : {&first, &second}) {
            log->SetClock(&test::FixedClock);
            log->SetFileSize(100000);
        }
    }
    void WriteFromTwoThreads(int level, int count) {
        first.SetLevel(level);
        second.SetLevel(level);
        std::thread a([&] { WriteLines(first, 'A', count); });
        std::thread b([&] { WriteLines(second, 'B', count); });
        a.join();
        b.join();
    }
    TraceLog first{&YieldingSink};
    TraceLog second{&YieldingSink};
};

// Checks that `lines` holds each writer's lines whole and in order; returns a count each.
void ExpectWholeLines(const std::vector<std::string>& lines, const std::string& prefix) {
    int next[2] = {0, 0};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t at = prefix.size() + 7;  // "writer " then the letter
        ASSERT_GT(line.size(), at) << "line " << i << ": " << line;
        const char writer = line[at];
        ASSERT_TRUE(writer == 'A' || writer == 'B') << "line " << i << ": " << line;
        int& number = next[writer - 'A'];
        ASSERT_EQ(line, prefix + Message(writer, number)) << "line " << i;
        ++number;
    }
    EXPECT_EQ(next[0], kLinesPerThread);
    EXPECT_EQ(next[1], kLinesPerThread);
}

TEST_F(TraceThreads, FileReceivesOnlyWholeLines) {
    WriteFromTwoThreads(12, kLinesPerThread);
    const std::string bytes = test::ReadFileBytes("c:\\PTR_LOG\\TRACE_PTR0114.log");
    std::vector<std::string> lines;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "unterminated tail: " << bytes.substr(start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    ExpectWholeLines(lines, "12/07 14:05:09");
}

TEST_F(TraceThreads, DebuggerReceivesEachMessageWithItsCrLf) {
    WriteFromTwoThreads(1, kLinesPerThread);
    const std::vector<std::string> output = test::RecordedOutput();
    ASSERT_EQ(output.size(), 4u * kLinesPerThread);
    std::vector<std::string> lines;
    for (size_t i = 0; i < output.size(); i += 2) {
        ASSERT_EQ(output[i + 1], "\r\n") << "call " << i + 1 << " after " << output[i];
        lines.push_back(output[i]);
    }
    ExpectWholeLines(lines, "");
}

}  // namespace
}  // namespace tilbox
