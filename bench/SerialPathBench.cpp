// Figures of Tilbox over a serial cable to PrinterSim: drawer change at the printer to the
// StatusUpdateEvent of our control object, beside the poll period the printer sees;
// OpenDrawer's duration; CPU of an enabled drawer at rest. Needs the printer fixture (sim_up.sh, printer on COM13, host on
// COM14) and Tilbox and OposControls.dll registered. Prints; asserts nothing.
// serial_path_bench [--quick] [--baud N]   (N: the line speed PrinterSim was started with)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ControlThread.h"
#include "DeviceSetup.h"
#include "DrawerControl.h"
#include "OposNumbers.h"
#include "ProcessFigures.h"
#include "SimulatorControl.h"

using namespace endtoend;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int Fail(const std::string& why) {
    std::printf("serial_path_bench: %s\n", why.c_str());
    return 1;
}

size_t TakeRequests(printersim::SimulatorControl& printer) {
    const std::string reply = printer.Control("requests");
    return reply.rfind("OK ", 0) == 0 ? std::strtoul(reply.c_str() + 3, nullptr, 10) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    DWORD baud = 9600;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--baud") == 0 && i + 1 < argc) {
            baud = std::strtoul(argv[++i], nullptr, 10);
        } else {
            return Fail("usage: serial_path_bench [--quick] [--baud N]");
        }
    }
    const int changes = quick ? 10 : 120;
    const int kicks = quick ? 3 : 20;
    const int idleSeconds = quick ? 2 : 10;
    const int pollSeconds = quick ? 2 : 10;

    printersim::SimulatorControl printer;
    if (const std::string problem = printer.Connect(); !problem.empty()) return Fail(problem);
    for (const char* command : {"plug", "garbage off", "delay 0", "close 1", "close 2", "wiring open-reads-1"}) {
        if (printer.Control(command).rfind("OK", 0) != 0) return Fail(std::string("printer refused ") + command);
    }

    testsupport::DeviceKey key("SerialPathBench");
    WriteTilboxDevice(key, kSerial, 1, baud);
    DrawerControl drawer;
    if (drawer.Open(key.Name()) != opos::OPOS_SUCCESS || drawer.Claim(1000) != opos::OPOS_SUCCESS ||
        drawer.SetEnabled(true) != opos::OPOS_SUCCESS)
        return Fail("the drawer does not open, claim and enable (is Tilbox registered?)");

    // Poll period: the status requests the printer sees over a quiet time.
    (void)TakeRequests(printer);
    const auto pollStart = Clock::now();
    ::Sleep(pollSeconds * 1000);
    const size_t requests = TakeRequests(printer);
    const double pollPeriod = Milliseconds(Clock::now() - pollStart) / static_cast<double>(requests ? requests : 1);

    // Latency: a drawer opened or closed by hand at the printer, until its event arrives.
    std::vector<double> latencies;
    for (int i = 0; i < changes; ++i) {
        const size_t seen = drawer.UpdateTimes().size();
        const auto changed = Clock::now();
        if (printer.Control(i % 2 == 0 ? "open 1" : "close 1").rfind("OK", 0) != 0) return Fail("printer gone");
        if (!testsupport::Eventually([&] { return drawer.UpdateTimes().size() > seen; }))
            return Fail("change " + std::to_string(i) + " was never reported");
        latencies.push_back(Milliseconds(drawer.UpdateTimes()[seen] - changed));
    }
    if (changes % 2 == 1) (void)printer.Control("close 1");

    // OpenDrawer: the whole call, kick and settle time, from the control object's side.
    std::vector<double> kickTimes;
    for (int i = 0; i < kicks; ++i) {
        const auto start = Clock::now();
        if (drawer.OpenDrawer() != opos::OPOS_SUCCESS) return Fail("OpenDrawer failed");
        kickTimes.push_back(Milliseconds(Clock::now() - start));
        (void)printer.Control("close 1");
    }

    // CPU of the enabled drawer at rest (the whole process: service threads, control thread).
    ::Sleep(1000);
    const double cpuBefore = figures::CpuSeconds();
    ::Sleep(idleSeconds * 1000);
    const double idleCpu = figures::CpuSeconds() - cpuBefore;

    (void)drawer.SetEnabled(false);
    (void)drawer.Release();
    (void)drawer.Close();

    const double p50 = figures::Percentile(latencies, 0.50), p99 = figures::Percentile(latencies, 0.99);
    const double slowest = figures::Percentile(latencies, 1.0);
    std::printf("serial path at %lu baud, 8N1, PrinterSim on a pty pair\n", static_cast<unsigned long>(baud));
    std::printf("poll period (printer side)  %8.1f ms over %zu requests\n", pollPeriod, requests);
    std::printf("change -> SOStatusUpdate over %d changes: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", changes, p50,
                p99, slowest);
    std::printf("OpenDrawer over %d calls: p50 %.1f ms, max %.1f ms\n", kicks, figures::Percentile(kickTimes, 0.5),
                figures::Percentile(kickTimes, 1.0));
    std::printf("idle enabled drawer         %8.2f %% of one core over %d s\n", 100.0 * idleCpu / idleSeconds,
                idleSeconds);
    return 0;
}
