#pragma once
// Trace log of one service object: level 1 goes to the debugger output, 12 and 13 to a ring
// of hourly files under c:\PTR_LOG, anything else nowhere. Formats are always the code's own;
// outside text (device names, registry text) only ever goes in as an argument.
#include <windows.h>

#include <atomic>
#include <string>

namespace tilbox {

class TraceLog {
public:
    // Receives level-1 output; OutputDebugStringA in the product.
    using DebugSink = void(WINAPI*)(LPCSTR);
    // Local time of a line; GetLocalTime in the product, a fixed time in tests.
    using Clock = SYSTEMTIME (*)();

    explicit TraceLog(DebugSink sink = &::OutputDebugStringA) noexcept;

    // Settings, replaced only by OpenService.
    void SetLevel(int level) noexcept;
    int Level() const noexcept;
    void SetTraceFile(const std::string& name);
    std::string TraceFile() const;
    void SetFileSize(int units) noexcept;  // kilobyte units of 3072 bytes
    int FileSize() const noexcept;
    std::string TracePath() const;  // file the latest line went to
    void SetClock(Clock clock) noexcept;  // null restores the local clock

    // One line, printf-style; safe from any thread; never fails visibly. Every line of every
    // TraceLog in the process is written under one lock, so lines never interleave.
    void Line(const char* format, ...) noexcept __attribute__((format(printf, 2, 3)));
    // For a nonzero system or registry code: Line(format, code, system text for code).
    void Error(const char* format, DWORD code) noexcept;

private:
    void WriteToFile(const std::string& message);  // caller holds TraceLock

    DebugSink sink_;
    std::atomic<Clock> clock_;
    std::atomic<int> level_{0};
    std::atomic<int> fileSize_{128};
    std::string traceFile_;  // under TraceLock
    std::string tracePath_;  // under TraceLock
};

// c:\PTR_LOG\TRACE_PTRddhh.log for a local time: dd = day of month mod 3, hh = hour.
std::string TraceFileName(const SYSTEMTIME& localTime);
// "MM/DD hh:mm:ss" that starts every line in a trace file.
std::string TraceTimestamp(const SYSTEMTIME& localTime);

}  // namespace tilbox
