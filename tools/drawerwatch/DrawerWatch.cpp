// DrawerWatch.exe DEVICENAME: opens a cash drawer of the OPOS registry through its service
// object, as a control object does, enables it and prints every drawer change; "kick" on
// standard input opens the drawer, "quit" (or the end of input) closes the device.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "DrawerControl.h"
#include "OposNumbers.h"
#include "OposResultText.h"

namespace {

// The OPOS name of a result, "OPOS_E_ILLEGAL" for 106.
std::string ResultName(long rc) {
    return vantrel::OposResultText("CLOSE", static_cast<int>(rc), vantrel::DeviceClassOfTag(0), -1);
}

int Fail(const char* step, long rc) {
    std::printf("%s: %s (%ld)\n", step, ResultName(rc).c_str(), rc);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: DrawerWatch.exe DEVICENAME   (a key under HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer)\n");
        return 2;
    }
    const std::string device = argv[1];
    endtoend::DrawerControl drawer;
    if (const long rc = drawer.Open(device); rc != opos::OPOS_SUCCESS) {
        if (FAILED(drawer.CreateResult())) {
            std::printf("Open: no service object for '%s' (ProgID '%s', error 0x%08lX)\n", device.c_str(),
                        endtoend::ServiceProgId(device).c_str(), static_cast<unsigned long>(drawer.CreateResult()));
            return 1;
        }
        return Fail("Open", rc);
    }
    if (const long rc = drawer.Claim(1000); rc != opos::OPOS_SUCCESS) return Fail("Claim", rc);
    if (const long rc = drawer.SetEnabled(true); rc != opos::OPOS_SUCCESS) return Fail("DeviceEnabled", rc);
    std::printf("%s enabled; type kick to open the drawer, quit to end\n", device.c_str());
    std::fflush(stdout);

    std::atomic<bool> done{false};
    std::thread printer([&] {
        size_t shown = 0;
        while (!done) {
            const std::vector<long> updates = drawer.Updates();
            for (; shown < updates.size(); ++shown) {
                std::printf("SOStatusUpdate(%ld): drawer %s\n", updates[shown],
                            updates[shown] == opos::CASH_SUE_DRAWEROPEN ? "open" : "closed");
                std::fflush(stdout);
            }
            ::Sleep(50);
        }
    });

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "quit") break;
        if (line == "kick") {
            const long rc = drawer.OpenDrawer();
            std::printf("OpenDrawer: %s\n", ResultName(rc).c_str());
        } else if (!line.empty()) {
            std::printf("kick or quit\n");
        }
        std::fflush(stdout);
    }
    done = true;
    printer.join();
    (void)drawer.SetEnabled(false);
    (void)drawer.Release();
    const long rc = drawer.Close();
    std::printf("Close: %s\n", ResultName(rc).c_str());
    return 0;
}
