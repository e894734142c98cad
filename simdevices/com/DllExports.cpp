// The four exports of SimDevices.dll.
#include <windows.h>

#include "DeviceWindow.h"
#include "MessageWindow.h"
#include "ModuleLock.h"
#include "SimClasses.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(instance);
    // Unloaded while the process goes on: the window class must not outlive its procedure.
    if (reason == DLL_PROCESS_DETACH && !reserved) {
        simcom::MessageWindow::UnregisterWindowClass();
        simcom::DeviceWindow::UnregisterWindowClass();
    }
    return TRUE;
}

extern "C" {

STDAPI DllCanUnloadNow() { return com::ModuleLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) { return simcom::GetSimClassObject(clsid, riid, ppv); }

STDAPI DllRegisterServer() { return simcom::RegisterSimClasses(); }

STDAPI DllUnregisterServer() { return simcom::UnregisterSimClasses(); }

}
