#pragma once
// The table of creatable control classes of OposControls.dll: a new device kind is one row.
#include <windows.h>

namespace controls {

HRESULT GetControlClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept;
HRESULT RegisterControls() noexcept;
HRESULT UnregisterControls() noexcept;

}  // namespace controls
