// PrinterSim.exe COMn [--journal FILE] [--receipts DIR] [--baud N]: an ESC/POS receipt printer with two cash drawers on
// a serial port, steered by control commands on standard input.
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "ControlCommands.h"
#include "LineWriter.h"
#include "SerialPort.h"
#include "Simulator.h"
#include "unique_resource.h"

namespace {

using namespace printersim;

constexpr DWORD kReadTimeoutMs = 20;

// The console control handler has no context argument: it reaches the stop event here.
HANDLE g_stopEvent = nullptr;

BOOL WINAPI OnConsoleControl(DWORD) {
    ::SetEvent(g_stopEvent);
    return TRUE;
}

DWORD WINAPI ConsoleThread(LPVOID simulator) {
    static_cast<Simulator*>(simulator)->ConsoleLoop(::GetStdHandle(STD_INPUT_HANDLE));
    return 0;
}

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "PrinterSim: %s\n", message.c_str());
    return code;
}

int Run(const Options& options) {
    unique_file journalFile;
    if (!options.journal.empty()) {
        if (const DWORD error = OpenAppendShared(options.journal, journalFile)) {
            return Fail(2, "cannot open journal " + options.journal + " (error " +
                               std::to_string(error) + ")");
        }
    }
    if (!options.receipts.empty() && !::CreateDirectoryA(options.receipts.c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return Fail(2, "cannot make the receipts folder " + options.receipts + " (error " +
                           std::to_string(::GetLastError()) + ")");
    }
    SerialPort port;
    if (const DWORD error = port.Open(options.port, options.baud, kReadTimeoutMs)) {
        return Fail(1, "cannot open " + options.port + " (error " + std::to_string(error) + ")");
    }
    unique_handle stopEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stopEvent) return Fail(1, "no stop event (error " + std::to_string(::GetLastError()) + ")");
    g_stopEvent = stopEvent.get();
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);

    LineWriter console(::GetStdHandle(STD_OUTPUT_HANDLE), "\n");
    LineWriter journal(journalFile.get(), "\r\n");
    Simulator simulator(port, console, journalFile ? &journal : nullptr, options.receipts, stopEvent.get());
    (void)console.Write("READY " + options.port + " " + std::to_string(options.baud) + " 8N1");

    std::thread serial([&simulator] { simulator.SerialLoop(); });
    // The console thread may sit in a read of standard input forever; it is never joined,
    // and the process ends with ExitProcess, which takes it down.
    unique_handle consoleThread(::CreateThread(nullptr, 0, ConsoleThread, &simulator, 0, nullptr));
    if (!consoleThread) (void)console.Write("EVENT no control input (error " +
                                            std::to_string(::GetLastError()) + ")");

    ::WaitForSingleObject(stopEvent.get(), INFINITE);
    simulator.Stop();
    serial.join();
    simulator.FlushJournal();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int code = 2;
    try {
        const Options options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (!options.error.empty()) {
            std::fprintf(stderr, "PrinterSim: %s\n%s\ncontrol %s\n", options.error.c_str(), kUsage,
                         kControlHelp);
        } else {
            code = Run(options);
        }
    } catch (...) {
        std::fprintf(stderr, "PrinterSim: out of memory\n");
        code = 3;
    }
    std::fflush(stderr);
    ::ExitProcess(static_cast<UINT>(code));
}
