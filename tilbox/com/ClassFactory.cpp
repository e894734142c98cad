/*
 * Hands out class factories to COM. GetClassObject looks the requested CLSID up in a table of
 * creatable classes and queries that class's single static factory. The factory's CreateInstance
 * refuses aggregation unless IUnknown is asked for, then calls its creator function. Every factory
 * reference beyond the first, and each LockServer(TRUE), holds a module lock that keeps the DLL
 * loaded.
 */
#include "ClassFactory.h"

#include "ComModule.h"
#include "SerialDrawObject.h"

namespace tilbox::com {
namespace {

struct CreatableClass {
    const CLSID* clsid;
    ClassFactory* factory;
};

ClassFactory& SerialDrawFactory() {
    // A function-local static is built on first use and shared by every caller, so each
    // GetClassObject for the class yields the same factory object.
    static ClassFactory factory(&SerialDrawObject::Create);  // lives as long as the module
    return factory;
}

}  // namespace

HRESULT ClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG ClassFactory::AddRef() {
    const LONG refs = ::InterlockedIncrement(&refs_);
    // refs_ starts at 1 for the static instance, so the step from 1 to 2 is the first outside
    // reference; only then is the module locked.
    if (refs == 2) LockModule();
    return static_cast<ULONG>(refs);
}

ULONG ClassFactory::Release() {
    const LONG refs = ::InterlockedDecrement(&refs_);
    // Falling back to 1 means the last outside reference is gone, which undoes the lock taken in
    // AddRef.
    if (refs == 1) UnlockModule();
    return static_cast<ULONG>(refs);
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // An outer object may only get the inner IUnknown, so aggregation with any other interface
    // fails before the creator runs.
    if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    return create_(outer, riid, ppv);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
    if (lock) LockModule();
    else UnlockModule();
    return S_OK;
}

HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Supporting another class means adding one row here with its CLSID and factory.
    const CreatableClass classes[] = {{&CLSID_SerialDraw, &SerialDrawFactory()}};
    for (const CreatableClass& entry : classes)
        if (*entry.clsid == clsid) return entry.factory->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace tilbox::com
