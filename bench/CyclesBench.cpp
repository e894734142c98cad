// Long enable/disable and open-to-close runs of Tilbox over a serial cable to PrinterSim:
// open handles and private bytes before and after. Needs the printer fixture (sim_up.sh,
// printer on COM13, host on COM14, or the host port named) and Tilbox registered. Prints;
// asserts nothing. The end-to-end tests run the same cycles briefly as a leak check.
// cycles_bench [--quick] [--cycles N] [--port COMn]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CycleRun.h"
#include "DeviceSetup.h"
#include "DrawerCycles.h"
#include "OposNumbers.h"
#include "SimulatorControl.h"

using namespace endtoend;

namespace {

int Fail(const std::string& why) {
    std::printf("cycles_bench: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int cycles = 1000;
    std::string port = kSerial.name;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            cycles = 20;
        } else if (std::strcmp(argv[i], "--cycles") == 0 && i + 1 < argc) {
            cycles = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = argv[++i];
        } else {
            return Fail("usage: cycles_bench [--quick] [--cycles N] [--port COMn]");
        }
    }
    if (cycles < 1) return Fail("--cycles wants a count of 1 or more");

    printersim::SimulatorControl printer;
    if (const std::string problem = printer.Connect(); !problem.empty()) return Fail(problem);
    for (const char* command : {"plug", "garbage off", "delay 0", "close 1", "close 2", "wiring open-reads-1"}) {
        if (printer.Control(command).rfind("OK", 0) != 0) return Fail(std::string("printer refused ") + command);
    }
    testsupport::DeviceKey key("CyclesBench");
    WriteTilboxDevice(key, {port.c_str(), kSerial.portFlag}, 1);
    constexpr int kWarmUp = 20;

    int status = 0;
    {
        DrawerControl drawer;
        if (drawer.Open(key.Name()) != opos::OPOS_SUCCESS || drawer.Claim(1000) != opos::OPOS_SUCCESS ||
            drawer.SetEnabled(true) != opos::OPOS_SUCCESS)
            return Fail("the drawer does not open, claim and enable (is Tilbox registered?)");
        const figures::CycleRun run = figures::RunCycles(kWarmUp, cycles, [&] { return EnableDisableCycle(drawer); });
        figures::PrintCycleRun("enable/disable", cycles, run);
        if (!run.Succeeded()) status = 1;
    }
    {
        DrawerControl drawer;
        const figures::CycleRun run =
            figures::RunCycles(kWarmUp, cycles, [&] { return WholeLifeCycle(drawer, key.Name()); });
        figures::PrintCycleRun("open/claim/enable/release/close", cycles, run);
        if (!run.Succeeded()) status = 1;
    }
    return status;
}
