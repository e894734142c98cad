#include "TraceLog.h"

#include <cstdarg>

#include "SystemErrorText.h"
#include "TextFormat.h"
#include "TraceFile.h"
#include "TraceLock.h"

namespace tilbox {
namespace {

constexpr int kDebugOutput = 1;
constexpr int kFileLow = 12;
constexpr int kFileHigh = 13;
constexpr long long kBytesPerUnit = 3072;

bool Writes(int level) noexcept {
    return level == kDebugOutput || level == kFileLow || level == kFileHigh;
}

SYSTEMTIME LocalNow() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now;
}

}  // namespace

TraceLog::TraceLog(DebugSink sink) noexcept : sink_(sink), clock_(&LocalNow) {}

void TraceLog::SetLevel(int level) noexcept { level_ = level; }

int TraceLog::Level() const noexcept { return level_; }

void TraceLog::SetTraceFile(const std::string& name) {
    TraceLockGuard lock;
    traceFile_ = name;
}

std::string TraceLog::TraceFile() const {
    TraceLockGuard lock;
    return traceFile_;
}

void TraceLog::SetFileSize(int units) noexcept { fileSize_ = units; }

int TraceLog::FileSize() const noexcept { return fileSize_; }

std::string TraceLog::TracePath() const {
    TraceLockGuard lock;
    return tracePath_;
}

void TraceLog::SetClock(Clock clock) noexcept { clock_ = clock != nullptr ? clock : &LocalNow; }

void TraceLog::Line(const char* format, ...) noexcept {
    const int level = level_;
    if (format == nullptr || !Writes(level)) return;

    va_list args;
    va_start(args, format);
    try {
        std::string message;
        if (FormatText(message, format, args)) {
            TraceLockGuard lock;
            if (level != kDebugOutput) {
                WriteToFile(message);
            } else if (sink_ != nullptr) {
                sink_(message.c_str());
                sink_("\r\n");
            }
        }
    } catch (...) {
        // Out of memory: the line is lost; tracing never disturbs the caller.
    }
    va_end(args);
}

void TraceLog::WriteToFile(const std::string& message) {
    // One reading of the clock names the file and stamps the line.
    const SYSTEMTIME now = clock_.load()();
    tracePath_ = TraceFileName(now);
    // 64-bit product: a huge setting must not wrap into a small or negative limit.
    const long long limit = kBytesPerUnit * fileSize_;
    AppendTraceLine(tracePath_, TraceTimestamp(now) + message + "\n", limit, sink_);
}

void TraceLog::Error(const char* format, DWORD code) noexcept {
    if (code == 0 || format == nullptr || !Writes(level_)) return;
    try {
        const std::string text = SystemErrorText(code);
        Line(format, code, text.c_str());
    } catch (...) {
        // Out of memory: the line is lost, as in Line.
    }
}

}  // namespace tilbox
