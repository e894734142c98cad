// The four exports of the in-process server.
#include <windows.h>

#include "ClassFactory.h"
#include "ComModule.h"
#include "Registration.h"

// The DLL does no per-thread work, so thread attach and detach notifications are switched off once
// it loads.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(instance);
    return TRUE;
}

extern "C" {

// Each export only forwards to a noexcept function in tilbox::com, so no C++ exception leaves the
// DLL.
STDAPI DllCanUnloadNow() { return tilbox::com::CanUnloadNow(); }

// GetClassObject checks ppv and clears it before looking for the class.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
    return tilbox::com::GetClassObject(clsid, riid, ppv);
}

STDAPI DllRegisterServer() { return tilbox::com::RegisterServer(); }

STDAPI DllUnregisterServer() { return tilbox::com::UnregisterServer(); }

}
