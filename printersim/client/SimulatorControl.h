#pragma once
// The far side of a PrinterSim started by sim_up.sh, for tests and benchmarks in the same
// Wine prefix: control commands into its fifo, replies and events from its output, and
// its receipt journal. The fixture's folder comes from the environment variable
// PRINTERSIM_DIR (a Linux path, reached through Wine's Z: drive).
#include <windows.h>

#include <initializer_list>
#include <string>

#include "unique_resource.h"

namespace printersim {

class SimulatorControl {
public:
    static constexpr DWORD kWaitMs = 10000;  // a bound for a failing run, not a timing

    // Opens the control fifo and the output, skipping what the simulator said so far;
    // empty when connected, else what is wrong.
    std::string Connect();

    // Sends a control command; returns its reply line ("OK ..." or "ERR ..."), or "" when
    // none came within kWaitMs. Events read on the way are dropped.
    std::string Control(const std::string& command);
    // Sends the commands in order until one is refused or unanswered: "" when all were taken,
    // else that command and its reply.
    std::string ControlAll(std::initializer_list<const char*> commands);
    // The next output line starting with `prefix`, or "" after waitMs.
    std::string WaitFor(const std::string& prefix, DWORD waitMs = kWaitMs);
    // The receipt journal as it stands.
    std::string Journal() const;
    // Whether the journal holds `text` within waitMs.
    bool WaitForJournal(const std::string& text, DWORD waitMs = kWaitMs) const;

    // A file of the fixture's folder as a Windows path.
    static std::string FixturePath(const char* name);

private:
    template <typename Wanted>
    std::string NextLine(Wanted wanted, DWORD waitMs);

    unique_file control_;
    unique_file output_;
    std::string pending_;
};

}  // namespace printersim
