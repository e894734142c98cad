// Time from starting Vantrel.exe to its main window being shown, over several starts; the
// median and the extremes are printed. Each start is ended again through the window's own
// close, so the next one begins from the same state.
//   vantrel_start_bench [--quick] [PATH\Vantrel.exe]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ProcessFigures.h"

namespace {

using Clock = std::chrono::steady_clock;

// Passed to FindShownForm through EnumWindows' LPARAM: the process to match, and the window once
// found (null until then).
struct Search {
    DWORD processId;
    HWND found;
};

// Skips windows of other processes and hidden ones; a visible window of the process captioned
// exactly "Test OPOS" is recorded, and returning FALSE stops the enumeration.
BOOL CALLBACK FindShownForm(HWND hwnd, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    char caption[32] = {};
    if (owner != search->processId || !::IsWindowVisible(hwnd)) return TRUE;
    ::GetWindowTextA(hwnd, caption, sizeof caption);
    if (std::strcmp(caption, "Test OPOS") != 0) return TRUE;
    search->found = hwnd;
    return FALSE;
}

// Milliseconds until the window showed; a negative value when it never did.
double OneStart(const std::string& program) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into its command line, so it gets a modifiable copy; the path is
    // quoted so spaces in it survive.
    std::string commandLine = "\"" + program + "\"";
    const Clock::time_point started = Clock::now();
    if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", program.c_str(), ::GetLastError());
        return -1;
    }
    Search search{process.dwProcessId, nullptr};
    // Polls for up to 30 s; the 1 ms wait on the process handle paces the loop and ends it early
    // when the process exits without showing the window.
    while (!search.found && Clock::now() - started < std::chrono::seconds(30)) {
        ::EnumWindows(FindShownForm, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            if (::WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
        }
    }
    // Taken at detection, before WM_CLOSE, so closing time is not counted.
    const double shownMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (search.found) ::PostMessageA(search.found, WM_CLOSE, 0, 0);
    // A process still running 10 s after WM_CLOSE is terminated so the next start begins from the
    // same state.
    if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return search.found ? shownMs : -1;
}

std::string DefaultProgram() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // Cuts after the last slash or backslash, keeping the folder; with no separator, npos + 1
    // wraps to 0 and clears the string.
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + "..\\vantrel\\Vantrel.exe";
}

}  // namespace

int main(int argc, char** argv) {
    int starts = 9;
    std::string program = DefaultProgram();
    // Any argument other than --quick is taken as the program path; the last one wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            starts = 1;
        else
            program = argv[i];
    }
    std::vector<double> times;
    for (int i = 0; i < starts; ++i) {
        const double ms = OneStart(program);
        if (ms < 0) {
            std::printf("start %d: the window was never shown\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    // Percentile sorts times, so each quantile reads the same sorted vector; with 9 starts the
    // median index is 0.5 * 8 = 4.
    const double fastest = figures::Percentile(times, 0.0);
    const double slowest = figures::Percentile(times, 1.0);
    std::printf("Vantrel start to window shown, %d starts: median %.0f ms, min %.0f ms, max %.0f ms\n", starts,
                figures::Percentile(times, 0.5), fastest, slowest);
    return 0;
}
