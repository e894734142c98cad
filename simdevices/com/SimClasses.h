#pragma once
// The creatable classes of SimDevices.dll, one row per simulated device kind, and their
// registration.
#include <windows.h>

namespace simcom {

HRESULT GetSimClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept;
HRESULT RegisterSimClasses() noexcept;
HRESULT UnregisterSimClasses() noexcept;

}  // namespace simcom
