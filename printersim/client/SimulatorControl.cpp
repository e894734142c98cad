/*
 * Drives a running simulator from a test process through files in the fixture's folder: commands
 * are written as lines into the control fifo, and replies and events are read back from the
 * simulator's output file. Connect must run first; it opens both files and moves to the end of the
 * output so only what follows is read. Output is read in chunks into pending_, which NextLine
 * splits into lines, dropping every line the caller does not want, so an event passed over by
 * Control is gone for a later WaitFor. The journal is reopened and read whole on each call and
 * polled.
 */
#include "SimulatorControl.h"

#include <cstdlib>

namespace printersim {
namespace {

// The wide sharing lets the simulator keep writing and deleting its files while this side holds
// them; OPEN_EXISTING fails on a missing file instead of making one.
unique_file OpenShared(const std::string& path, DWORD access) {
    return unique_file(::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
}

// rfind from position 0 can only match at the very start, e.g. "OK drawer 1 open" starts with
// "OK".
bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

}  // namespace

// For example PRINTERSIM_DIR=/tmp/sim and "control" give "Z:\tmp\sim\control"; with the variable
// unset the name lands at the root of Z:.
std::string SimulatorControl::FixturePath(const char* name) {
    const char* dir = std::getenv("PRINTERSIM_DIR");
    std::string path = std::string("Z:") + (dir ? dir : "") + "/" + name;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string SimulatorControl::Connect() {
    if (!std::getenv("PRINTERSIM_DIR")) return "PRINTERSIM_DIR is not set";
    control_ = OpenShared(FixturePath("control"), GENERIC_WRITE);
    if (!control_) {
        return "control fifo " + FixturePath("control") + ": error " + std::to_string(::GetLastError()) +
               " (is the simulator fixture up?)";
    }
    output_ = OpenShared(FixturePath("sim.out"), GENERIC_READ);
    if (!output_) return "simulator output " + FixturePath("sim.out") + ": error " + std::to_string(::GetLastError());
    // Starting at the end skips all earlier output, so old replies cannot answer new commands.
    if (::SetFilePointer(output_.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER) {
        return "simulator output: seek error " + std::to_string(::GetLastError());
    }
    // Leftover text from an earlier connection would otherwise be read as new lines.
    pending_.clear();
    return {};
}

std::string SimulatorControl::Control(const std::string& command) {
    const std::string line = command + "\n";
    DWORD written = 0;
    if (!::WriteFile(control_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
        written != line.size()) {
        return "ERR control write error " + std::to_string(::GetLastError());
    }
    // Only lines starting with "OK" or "ERR" count as the reply; every event line before it is
    // consumed and dropped.
    return NextLine([](const std::string& l) { return StartsWith(l, "OK") || StartsWith(l, "ERR"); }, kWaitMs);
}

std::string SimulatorControl::ControlAll(std::initializer_list<const char*> commands) {
    for (const char* command : commands) {
        const std::string reply = Control(command);
        // A timed-out command gives "", which does not start with "OK", so it stops the run as a
        // refusal does.
        if (reply.rfind("OK", 0) != 0) return std::string(command) + ": " + reply;
    }
    return "";
}

std::string SimulatorControl::WaitFor(const std::string& prefix, DWORD waitMs) {
    return NextLine([&prefix](const std::string& l) { return StartsWith(l, prefix); }, waitMs);
}

std::string SimulatorControl::Journal() const {
    unique_file file = OpenShared(FixturePath("journal.txt"), GENERIC_READ);
    if (!file) return "(no journal, error " + std::to_string(::GetLastError()) + ")";
    std::string text;
    char chunk[65536];
    DWORD got = 0;
    while (::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
    return text;
}

bool SimulatorControl::WaitForJournal(const std::string& text, DWORD waitMs) const {
    const ULONGLONG end = ::GetTickCount64() + waitMs;
    // The journal is read once more after each sleep, so text that arrives just before the
    // deadline is still found.
    while (Journal().find(text) == std::string::npos) {
        if (::GetTickCount64() > end) return false;
        ::Sleep(50);  // the journal is a plain file: nothing to wait on
    }
    return true;
}

template <typename Wanted>
std::string SimulatorControl::NextLine(Wanted wanted, DWORD waitMs) {
    const ULONGLONG end = ::GetTickCount64() + waitMs;
    for (;;) {
        const size_t newline = pending_.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            // A trailing carriage return is removed, so CRLF and LF output compare alike.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // An unwanted line is erased from pending_ before the loop looks at the next one.
            if (wanted(line)) return line;
            continue;
        }
        // The deadline is checked only when no whole line is buffered, so lines already read are
        // always examined before giving up.
        if (::GetTickCount64() > end) return "";
        char buffer[1024];
        DWORD got = 0;
        // At the end of the output a read returns no bytes, so the loop sleeps briefly and tries
        // again until the deadline.
        if (::ReadFile(output_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
            pending_.append(buffer, got);
        } else {
            ::Sleep(10);
        }
    }
}

}  // namespace printersim
