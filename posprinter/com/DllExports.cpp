// The four exports of ReceiptPrinter.dll, its one creatable class and its registration table.
#include <windows.h>

#include <vector>

#include "ClassFactory.h"
#include "ModuleLock.h"
#include "ReceiptPrinterObject.h"
#include "RegistryTrees.h"

namespace {

using posprinter::ReceiptPrinterObject;
using posprinter::ServiceClass;

// The version-independent ProgID. Its tree in Trees has CurVer pointing at the versioned ProgID,
// and both map to the same CLSID.
constexpr wchar_t kProgId[] = L"ROVOZ.ReceiptPrinter";
constexpr wchar_t kVersionedProgId[] = L"ROVOZ.ReceiptPrinter.1";
constexpr wchar_t kDescription[] = L"ReceiptPrinter Class";
// The resource id of the type library embedded in this module, which DllRegisterServer registers.
constexpr int kTypeLibResource = 1;

const ServiceClass kReceiptPrinter{&CLSID_ReceiptPrinter};
// GetClassObject searches this table by CLSID. The single entry pairs ReceiptPrinterObject::Create
// with the class it serves.
com::ClassFactory<ServiceClass> g_factories[] = {{&ReceiptPrinterObject::Create, kReceiptPrinter}};

// Registration and unregistration both build their key list here, so deletion removes exactly the
// trees that writing created.
std::vector<com::RegistryTree> Trees() {
    const std::wstring clsid = com::GuidText(CLSID_ReceiptPrinter);
    return {
        {L"CLSID\\" + clsid,
         {
             {L"", L"", kDescription},
             {L"InprocServer32", L"", com::kModulePath},
             {L"InprocServer32", L"ThreadingModel", L"Apartment"},
             {L"ProgID", L"", kVersionedProgId},
             {L"VersionIndependentProgID", L"", kProgId},
             {L"TypeLib", L"", com::GuidText(LIBID_ReceiptPrinterLib)},
             {L"Programmable", L"", L"", true},
         }},
        {kVersionedProgId, {{L"", L"", kDescription}, {L"CLSID", L"", clsid}}},
        {kProgId, {{L"", L"", kDescription}, {L"CLSID", L"", clsid}, {L"CurVer", L"", kVersionedProgId}}},
    };
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // No per-thread setup is done here, so thread attach and detach notifications are turned off.
    if (reason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(instance);
    return TRUE;
}

extern "C" {

// Each live ReceiptPrinterObject holds a module lock from its constructor to its destructor, so
// the DLL stays loaded while any object exists.
STDAPI DllCanUnloadNow() { return com::ModuleLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
    return com::GetClassObject(g_factories, clsid, riid, ppv);
}

STDAPI DllRegisterServer() {
    try {
        const HRESULT hr = com::WriteTrees(Trees());
        // The type library is registered only after every registry tree was written. The first
        // failure is the result.
        return FAILED(hr) ? hr : com::RegisterEmbeddedTypeLib(kTypeLibResource);
    } catch (...) {
        // Building the key strings can throw. No C++ exception may leave an export, so any
        // exception becomes E_OUTOFMEMORY.
        return E_OUTOFMEMORY;
    }
}

STDAPI DllUnregisterServer() {
    try {
        const HRESULT hr = com::DeleteTrees(Trees());
        // The type library is unregistered even when tree deletion failed, but the tree error
        // takes precedence in the result. Version 1.0 matches g_library in
        // ReceiptPrinterObject.cpp.
        const HRESULT library = com::UnregisterTypeLib(LIBID_ReceiptPrinterLib, 1, 0);
        return FAILED(hr) ? hr : library;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}
