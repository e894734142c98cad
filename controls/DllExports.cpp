// The four exports of OposControls.dll.
#include <windows.h>

#include "ControlClasses.h"
#include "ModuleLock.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // No thread attach or detach notifications arrive, since DllMain has nothing to do for them.
    if (reason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(instance);
    return TRUE;
}

extern "C" {

// S_OK lets COM unload the DLL once no live object or server lock holds the count above zero.
STDAPI DllCanUnloadNow() { return com::ModuleLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
    return controls::GetControlClassObject(clsid, riid, ppv);
}

STDAPI DllRegisterServer() { return controls::RegisterControls(); }

STDAPI DllUnregisterServer() { return controls::UnregisterControls(); }

}
