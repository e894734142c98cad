#pragma once
// The end-to-end setting: PrinterSim on COM13 (the fixture endtoend_printer_up), the host's
// end of the cable reachable as COM14 and as LPT8, Tilbox registered, a device key for it,
// and our drawer control object. Tones Tilbox.dll asks for land in testsupport::Tones.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "DeviceSetup.h"
#include "DrawerControl.h"
#include "SimulatorControl.h"
#include "TestSupport.h"

namespace endtoend {

constexpr char kDeviceName[] = "EndToEnd";


class DrawerOnPrinter : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // A complete device key for the port, `PortFlag` and `OpenStatusPhase` given.
    void WriteDevice(const HostPort& port, DWORD openStatusPhase);
    // A control command to the printer; its reply.
    std::string Printer(const std::string& command) { return printer_.Control(command); }
    // The next printer event line, "" after the guard time.
    std::string PrinterEvent(const std::string& prefix) { return printer_.WaitFor("EVENT " + prefix); }
    // Waits until the printer got `count` status requests since it was last asked.
    bool WaitForRequests(size_t count);
    // The status requests since the last ask.
    size_t TakeRequests();

    // Open, claim and enable; each must succeed.
    void OpenClaimEnable();

    printersim::SimulatorControl printer_;
    testsupport::DeviceKey key_{kDeviceName};
    DrawerControl drawer_;  // after the key: closes the service before the key goes
};

}  // namespace endtoend
