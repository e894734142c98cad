#include "PrinterFixture.h"

#include <cstdlib>

#include "ImportPatch.h"
#include "OposNumbers.h"

namespace endtoend {
namespace {

constexpr char kServerKey[] = "CLSID\\{A1F6E84D-0CA4-48F8-97D6-AC45CBD46BA2}\\InprocServer32";

// Tilbox.dll as COM will load it, loaded now and kept for the life of the process, so its
// speaker can be watched before any object takes the address of Beep.
HMODULE LoadRegisteredTilbox() {
    char path[MAX_PATH] = {};
    DWORD size = sizeof path - 1;
    if (::RegGetValueA(HKEY_CLASSES_ROOT, kServerKey, nullptr, RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS)
        return nullptr;
    return ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);  // as COM loads it
}

}  // namespace

void DrawerOnPrinter::SetUpTestSuite() {
    static bool patched = false;
    if (patched) return;
    const HMODULE tilbox = LoadRegisteredTilbox();
    ASSERT_NE(tilbox, nullptr) << "Tilbox.dll is not registered (the fixture tilbox_regsvr32 registers it)";
    ASSERT_NE(PatchImport(tilbox, "kernel32.dll", "Beep", reinterpret_cast<void*>(&testsupport::Tones::Beep)),
              nullptr)
        << "Tilbox.dll does not import Beep";
    patched = true;
}

void DrawerOnPrinter::SetUp() {
    const std::string problem = printer_.Connect();
    ASSERT_EQ(problem, "");
    // A printer as it comes out of the box, with both drawers shut.
    ASSERT_EQ(printer_.ControlAll({"plug", "garbage off", "delay 0", "offline off", "close 1", "close 2",
                                   "wiring open-reads-1", "minpulse 100", "pulses", "requests"}),
              "");
    (void)testsupport::Tones::Take();
}

void DrawerOnPrinter::WriteDevice(const HostPort& port, DWORD openStatusPhase) {
    WriteTilboxDevice(key_, port, openStatusPhase);
}

size_t DrawerOnPrinter::TakeRequests() {
    const std::string reply = Printer("requests");  // "OK 6 status requests"
    return reply.rfind("OK ", 0) == 0 ? std::strtoul(reply.c_str() + 3, nullptr, 10) : 0;
}

bool DrawerOnPrinter::WaitForRequests(size_t count) {
    size_t seen = 0;
    const ULONGLONG end = ::GetTickCount64() + 30000;
    while ((seen += TakeRequests()) < count) {
        if (::GetTickCount64() > end) return false;
        ::Sleep(50);
    }
    return true;
}

void DrawerOnPrinter::OpenClaimEnable() {
    ASSERT_EQ(drawer_.Open(kDeviceName), opos::OPOS_SUCCESS) << "create: 0x" << std::hex << drawer_.CreateResult();
    ASSERT_EQ(drawer_.Claim(1000), opos::OPOS_SUCCESS);
    ASSERT_EQ(drawer_.SetEnabled(true), opos::OPOS_SUCCESS);
}

}  // namespace endtoend
