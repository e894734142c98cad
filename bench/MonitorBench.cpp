// Figures of the status monitor with a scripted port: change-to-event latency beside the poll
// period, CPU of an idle enabled drawer, and handles and private bytes across enable cycles.
// Prints; asserts nothing. "--quick" shrinks every run for a smoke test.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "ControlThread.h"
#include "FakePorts.h"
#include "ProcessFigures.h"
#include "SerialDraw.h"
#include "TestSupport.h"
#include "unique_resource.h"

using namespace tilbox;
using namespace testsupport;
using namespace figures;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void SetDrawer(bool open) { fake::Ports::Get().SetStatusReply({static_cast<BYTE>(open ? 0x16 : 0x12)}); }

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int changes = quick ? 20 : 200;
    const int idleSeconds = quick ? 2 : 10;
    const int cycles = quick ? 100 : 1000;

    DeviceKey key("MonitorBench");
    key.SetDword("PortFlag", 2);  // USB: the query itself takes no pause
    key.SetDword("OpenStatusPhase", 1);
    SetDrawer(false);

    ControlThread control;
    RecordingControlObject controlObject;
    std::unique_ptr<CSerialDraw> service;
    // Written on the control thread, read here: under a lock.
    std::mutex deliveredLock;
    std::vector<Clock::time_point> delivered;
    controlObject.onStatusUpdate = [&](long) {
        const auto now = Clock::now();
        std::lock_guard<std::mutex> hold(deliveredLock);
        delivered.push_back(now);
    };
    auto lastDelivered = [&] {
        std::lock_guard<std::mutex> hold(deliveredLock);
        return delivered.back();
    };
    control.Run([&] {
        ServiceSeams seams;
        seams.traceSink = nullptr;
        service = std::make_unique<CSerialDraw>(seams);
        OpenCashDrawer(*service, "MonitorBench", &controlObject);
        long rc = 0;
        service->ClaimDevice(0, &rc);
        service->SetDeviceEnabled(1);
    });

    // Poll period: status reads over a quiet second.
    const int readsBefore = fake::Ports::Get().Count("Usb_ReadPort");
    const auto pollStart = Clock::now();
    ::Sleep(quick ? 1000 : 3000);
    const double pollPeriod = Milliseconds(Clock::now() - pollStart) /
                              std::max(1, fake::Ports::Get().Count("Usb_ReadPort") - readsBefore);

    // Latency: flip the drawer, wait for its event.
    std::vector<double> latencies;
    for (int i = 0; i < changes; ++i) {
        const size_t seen = controlObject.Updates().size();
        const auto changed = Clock::now();
        SetDrawer(i % 2 == 0);
        if (!controlObject.WaitForUpdates(seen + 1)) {
            std::printf("event %d never arrived\n", i);
            return 1;
        }
        latencies.push_back(Milliseconds(lastDelivered() - changed));
    }
    const double p50 = Percentile(latencies, 0.50), p99 = Percentile(latencies, 0.99);
    const double slowest = Percentile(latencies, 1.0);
    SetDrawer(false);
    controlObject.WaitForUpdates(changes + (changes % 2));

    // Idle CPU of one enabled drawer.
    const double cpuBefore = CpuSeconds();
    ::Sleep(idleSeconds * 1000);
    const double idleCpu = CpuSeconds() - cpuBefore;

    // Enable/disable cycles.
    const DWORD handlesBefore = Handles();
    const SIZE_T bytesBefore = PrivateBytes();
    control.Run([&] {
        for (int i = 0; i < cycles; ++i) {
            service->SetDeviceEnabled(0);
            service->SetDeviceEnabled(1);
        }
    });
    const DWORD handlesAfter = Handles();
    const SIZE_T bytesAfter = PrivateBytes();
    const double cycleCpu = CpuSeconds() - cpuBefore - idleCpu;

    control.Run([&] {
        long rc = 0;
        service->CloseService(&rc);
        service.reset();
    });

    // Disable with the printer unplugged, on a serial port: every read waits out its 1500 ms
    // and brings nothing. Each disable comes as a query's first read begins, the worst moment.
    const int unpluggedRounds = quick ? 1 : 5;
    DeviceKey serialKey("MonitorBenchSerial");
    serialKey.WriteSerialDrawer();
    serialKey.SetDword("TraceFlag", 0);
    fake::Ports::Get().SetStatusReply({});
    fake::Ports::Get().script.readDelayMs = 1500;
    std::vector<double> disableMs;
    control.Run([&] {
        service = std::make_unique<CSerialDraw>();
        OpenCashDrawer(*service, "MonitorBenchSerial", &controlObject);
    });
    for (int round = 0; round < unpluggedRounds; ++round) {
        const int readsBefore = fake::Ports::Get().Count("Com_ReadPort");
        control.Run([&] { service->SetDeviceEnabled(1); });
        // Reads since the enable: odd ones are a query's first, its repeat comes second.
        while (fake::Ports::Get().ReadsUnderway() == 0 || (fake::Ports::Get().Count("Com_ReadPort") - readsBefore) % 2 == 0)
            ::Sleep(1);
        const auto start = Clock::now();
        control.Run([&] { service->SetDeviceEnabled(0); });
        disableMs.push_back(Milliseconds(Clock::now() - start));
    }
    control.Run([&] {
        long rc = 0;
        service->CloseService(&rc);
        service.reset();
    });
    const double unpluggedMax = Percentile(disableMs, 1.0);

    std::printf("poll period            %8.1f ms\n", pollPeriod);
    std::printf("change -> SOStatusUpdate over %d changes: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", changes,
                p50, p99, slowest);
    std::printf("p50 latency / poll period %.2f\n", p50 / pollPeriod);
    std::printf("idle enabled drawer    %8.2f %% of one core over %d s\n", 100.0 * idleCpu / idleSeconds, idleSeconds);
    std::printf("%d enable/disable cycles took %.2f s of CPU\n", cycles, cycleCpu);
    std::printf("%d enable/disable cycles: handles %lu -> %lu, private bytes %lu -> %lu KiB\n", cycles,
                static_cast<unsigned long>(handlesBefore), static_cast<unsigned long>(handlesAfter),
                static_cast<unsigned long>(bytesBefore / 1024), static_cast<unsigned long>(bytesAfter / 1024));
    std::printf("disable with the printer unplugged (stop at a first read's start, read time-out 1500 ms): "
                "max %.0f ms over %d\n",
                unpluggedMax, unpluggedRounds);
    return 0;
}
