#pragma once
// The trace files under c:\PTR_LOG: one line appended per open, the file emptied when full.
#include <string>

#include "TraceLog.h"

namespace tilbox {

// Appends `line` (its "\n" become CR LF) to the file at `path`, creating the directory and
// the file as needed. A file already holding `limitBytes` or more is emptied first. A file
// that cannot be opened loses the line; a file whose size cannot be read still receives it,
// and `sink` is told why. Caller holds TraceLock.
void AppendTraceLine(const std::string& path, const std::string& line, long long limitBytes,
                     TraceLog::DebugSink sink) noexcept;

}  // namespace tilbox
