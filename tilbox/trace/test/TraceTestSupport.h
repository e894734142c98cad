#pragma once
// Shared by the trace tests: a fixed clock, a recording debugger sink, file helpers and a
// fixture that owns c:\PTR_LOG for the length of one test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TraceLog.h"
#include "unique_resource.h"

namespace tilbox::test {

constexpr char kTraceDirectory[] = "c:\\PTR_LOG";

SYSTEMTIME LocalTime(WORD month, WORD day, WORD hour, WORD minute, WORD second);

// Clock for TraceLog::SetClock: returns whatever SetFixedTime stored last.
SYSTEMTIME FixedClock();
void SetFixedTime(const SYSTEMTIME& time);

// DebugSink that records each call; safe from several threads.
void WINAPI RecordingSink(LPCSTR text);
std::vector<std::string> RecordedOutput();
void ClearRecordedOutput();

bool PathExists(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
void RemoveTraceDirectory();

// Each test starts and ends without c:\PTR_LOG. Test processes run in parallel in one Wine
// prefix, so the directory is held through a named mutex for the whole test.
class TraceDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    unique_handle directoryMutex_;
    bool ownsDirectory_ = false;
};

// The file FixedClock's lines go to.
constexpr char kFixedClockFile[] = "c:\\PTR_LOG\\TRACE_PTR0114.log";

// A trace at the given level whose lines carry FixedClock's time.
class FixedClockTraceTest : public TraceDirectoryTest {
protected:
    explicit FixedClockTraceTest(int level) {
        log.SetClock(&FixedClock);
        log.SetLevel(level);
    }
    TraceLog log{&RecordingSink};
};

}  // namespace tilbox::test
