/*
 * Holds one class factory per control class and serves DllGetClassObject, registration and
 * unregistration from that one table.
 */
#include "ControlClasses.h"

#include "CashDrawerClass.h"
#include "ClassFactory.h"
#include "ControlObject.h"
#include "ControlRegistration.h"
#include "DeviceClasses.h"
#include "PosPrinterClass.h"

namespace controls {
namespace {

using Factory = com::ClassFactory<ControlClass>;

// Built during static initialization. Each entry creates a ControlObject for its class
// description, and the DeviceClasses functions build their descriptions on this first call.
Factory g_factories[] = {
    {&ControlObject::Create, CashDrawerClass()},   {&ControlObject::Create, PosPrinterClass()},
    {&ControlObject::Create, LineDisplayClass()},
    {&ControlObject::Create, MsrClass()},          {&ControlObject::Create, ScannerClass()},
    {&ControlObject::Create, ScaleClass()},
};

}  // namespace

HRESULT GetControlClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept {
    return com::GetClassObject(g_factories, clsid, riid, ppv);
}

HRESULT RegisterControls() noexcept {
    // Stops at the first class that fails, and the classes before it stay registered.
    for (const Factory& factory : g_factories) {
        const HRESULT hr = RegisterControl(factory.Describes());
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT UnregisterControls() noexcept {
    HRESULT result = S_OK;
    for (const Factory& factory : g_factories) {
        const HRESULT hr = UnregisterControl(factory.Describes());
        if (SUCCEEDED(result)) result = hr;  // go on: remove what can be removed
    }
    return result;
}

}  // namespace controls
