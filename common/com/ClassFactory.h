#pragma once
// One generic class factory over a table of creatable classes: a class is one table row, a
// CLSID and the description its objects are made from.
#include <windows.h>
#include <unknwn.h>

#include <cstddef>

#include "ModuleLock.h"

namespace com {

template <typename Description>
class ClassFactory final : public IClassFactory {
public:
    using Creator = HRESULT (*)(const Description&, IUnknown* outer, REFIID riid, void** ppv);

    constexpr ClassFactory(Creator create, const Description& description) noexcept
        : create_(create), description_(description) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The module holds the first reference; every further one keeps the module loaded.
    ULONG STDMETHODCALLTYPE AddRef() override {
        const LONG refs = ::InterlockedIncrement(&refs_);
        if (refs == 2) LockModule();
        return static_cast<ULONG>(refs);
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG refs = ::InterlockedDecrement(&refs_);
        if (refs == 1) UnlockModule();
        return static_cast<ULONG>(refs);
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        return create_(description_, outer, riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) LockModule();
        else UnlockModule();
        return S_OK;
    }

    const Description& Describes() const noexcept { return description_; }

private:
    Creator create_;
    const Description& description_;
    LONG refs_ = 1;
};

// The factory in `factories` whose description's `clsid` matches, handed out for riid;
// CLASS_E_CLASSNOTAVAILABLE for any other CLSID.
template <typename Description, size_t N>
HRESULT GetClassObject(ClassFactory<Description> (&factories)[N], REFCLSID clsid, REFIID riid, void** ppv) noexcept {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (ClassFactory<Description>& factory : factories)
        if (*factory.Describes().clsid == clsid) return factory.QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace com
