/*
 * Builds one control class's registry entries as two trees, one under CLSID\{clsid} and one under
 * its ProgID, and writes or deletes them together with its embedded type library.
 */
#include "ControlRegistration.h"

#include <vector>

#include "RegistryTrees.h"

namespace controls {
namespace {

std::vector<com::RegistryTree> Trees(const ControlClass& c) {
    const std::wstring clsid = com::GuidText(*c.clsid);
    const std::wstring libid = com::GuidText(*c.libid);
    return {
        {L"CLSID\\" + clsid,
         {
             {L"", L"", c.description},
             {L"InprocServer32", L"", com::kModulePath},
             {L"InprocServer32", L"ThreadingModel", L"Apartment"},
             {L"ProgID", L"", c.progId},
             {L"TypeLib", L"", libid},
             {L"Version", L"", std::to_wstring(c.libMajor) + L"." + std::to_wstring(c.libMinor)},
             {L"Programmable", L"", L"", true},
         }},
        {c.progId,
         {
             {L"", L"", c.description},
             {L"CLSID", L"", clsid},
         }},
    };
}

}  // namespace

HRESULT RegisterControl(const ControlClass& controlClass) noexcept {
    try {
        // If the keys cannot be written, the type library is left unregistered.
        const HRESULT hr = com::WriteTrees(Trees(controlClass));
        if (FAILED(hr)) return hr;
        return com::RegisterEmbeddedTypeLib(controlClass.typeLibResource);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT UnregisterControl(const ControlClass& controlClass) noexcept {
    try {
        const HRESULT hr = com::DeleteTrees(Trees(controlClass));
        // The type library is unregistered even when deleting the keys failed; the key failure is
        // the one reported.
        const HRESULT library = com::UnregisterTypeLib(*controlClass.libid, controlClass.libMajor, controlClass.libMinor);
        return FAILED(hr) ? hr : library;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace controls
