/*
 * Backs the trace tests with shared process-wide state. FixedClock returns whatever time
 * SetFixedTime last stored. RecordingSink appends each call's text to a mutex-guarded list that
 * RecordedOutput copies. The fixture's SetUp first takes a named system mutex so test processes
 * take turns with c:\PTR_LOG. It then deletes the directory and resets the clock and the record.
 * TearDown deletes the directory again before it lets the next process in.
 */
#include "TraceTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace tilbox::test {
namespace {

// The name is shared by every test process. The wait allows 120000 ms, two minutes, before SetUp
// fails.
constexpr char kDirectoryMutexName[] = "tilbox.trace.test.PTR_LOG";
constexpr DWORD kDirectoryWaitMs = 120000;

// 12/07 14:05:09 maps to TRACE_PTR0114, which is kFixedClockFile; SetUp restores this same time
// before each test.
SYSTEMTIME fixedTime = LocalTime(12, 7, 14, 5, 9);

// The lock matters because sinks are called from several threads at once.
std::mutex recordedLock;
std::vector<std::string> recorded;

}  // namespace

// The year is fixed at 2023, while the weekday and milliseconds stay 0; the fields are not checked
// for range.
SYSTEMTIME LocalTime(WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{};
    time.wYear = 2023;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

SYSTEMTIME FixedClock() { return fixedTime; }

void SetFixedTime(const SYSTEMTIME& time) { fixedTime = time; }

void WINAPI RecordingSink(LPCSTR text) {
    std::lock_guard<std::mutex> lock(recordedLock);
    recorded.emplace_back(text);
}

std::vector<std::string> RecordedOutput() {
    std::lock_guard<std::mutex> lock(recordedLock);
    return recorded;
}

void ClearRecordedOutput() {
    std::lock_guard<std::mutex> lock(recordedLock);
    recorded.clear();
}

bool PathExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A missing file gives an empty string, because the failed stream's iterator equals the end
// iterator.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode stops line feeds from being translated, and trunc replaces whatever the file held.
void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Errors are ignored here; SetUp checks afterwards that the directory is gone.
void RemoveTraceDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(kTraceDirectory, ignored);
}

void TraceDirectoryTest::SetUp() {
    directoryMutex_.reset(::CreateMutexA(nullptr, FALSE, kDirectoryMutexName));
    ASSERT_TRUE(directoryMutex_) << "CreateMutex error " << ::GetLastError();
    const DWORD wait = ::WaitForSingleObject(directoryMutex_.get(), kDirectoryWaitMs);
    // An abandoned mutex still passes ownership to us.
    ASSERT_TRUE(wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) << "wait result " << wait;
    // The flag is set only once the mutex is held. When a wait ASSERT fails, TearDown then skips
    // the delete and the release.
    ownsDirectory_ = true;

    // This removes what an earlier crashed run may have left behind.
    RemoveTraceDirectory();
    ASSERT_FALSE(PathExists(kTraceDirectory)) << "cannot remove " << kTraceDirectory;
    SetFixedTime(LocalTime(12, 7, 14, 5, 9));
    ClearRecordedOutput();
}

// The directory is deleted before ReleaseMutex, so the next process never sees this test's files.
void TraceDirectoryTest::TearDown() {
    if (!ownsDirectory_) return;
    RemoveTraceDirectory();
    ::ReleaseMutex(directoryMutex_.get());
}

}  // namespace tilbox::test
