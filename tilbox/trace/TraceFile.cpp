/*
 * Builds a trace file's name and line stamp from a local time and appends one line per call. The
 * file is opened in append text mode and its size is read. If the size has reached the limit, the
 * file is reopened truncated before the line is written.
 */
#include "TraceFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "unique_resource.h"

namespace tilbox {
namespace {

constexpr char kTraceDirectory[] = "c:\\PTR_LOG";
constexpr char kTracePrefix[] = "TRACE_PTR";

struct close_crt_file {
    void operator()(FILE* file) const noexcept { std::fclose(file); }
};
using unique_crt_file = unique_resource<FILE*, close_crt_file, resource_detail::null_value<FILE*>>;

// Turns the errno of a failed size query into the text handed to the sink.
const char* StatFailureText(int error) noexcept {
    switch (error) {
    case ENOENT: return "Log Files not found.\n";
    case EINVAL: return "Invalid parameter to _stat.\n";
    default: return "Unexpected error in _stat.\n";
    }
}

}  // namespace

std::string TraceFileName(const SYSTEMTIME& localTime) {
    char name[64];
    // Day 7 at hour 14 gives 7 % 3 = 1 and the name TRACE_PTR0114.log, so the names cycle over 3
    // days times 24 hours.
    std::snprintf(name, sizeof name, "%s\\%s%.2d%.2d.log", kTraceDirectory, kTracePrefix,
                  localTime.wDay % 3, localTime.wHour);
    return name;
}

std::string TraceTimestamp(const SYSTEMTIME& localTime) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d %02d:%02d:%02d", localTime.wMonth,
                  localTime.wDay, localTime.wHour, localTime.wMinute, localTime.wSecond);
    return stamp;
}

void AppendTraceLine(const std::string& path, const std::string& line, long long limitBytes,
                     TraceLog::DebugSink sink) noexcept {
    // Usually there already; if it cannot be made, the open below fails and the line is lost.
    ::CreateDirectoryA(kTraceDirectory, nullptr);

    // Text mode: every "\n" of the line reaches the file as CR LF.
    unique_crt_file file(std::fopen(path.c_str(), "at"));
    if (!file) return;

    struct _stat64 status {};
    if (_fstat64(_fileno(file.get()), &status) != 0) {
        if (sink != nullptr) sink(StatFailureText(errno));
    } else if (status.st_size >= limitBytes) {
        // The appending handle is closed first, so the file is never open twice; "wt" then
        // truncates it.
        file.reset();
        file.reset(std::fopen(path.c_str(), "wt"));
        if (!file) return;
    }
    // There is no explicit flush; closing the file in file's destructor writes the line out.
    std::fwrite(line.data(), 1, line.size(), file.get());
}

}  // namespace tilbox
