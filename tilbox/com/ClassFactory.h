#pragma once
// One generic class factory, and the table of creatable classes: a new class costs one line.
#include <windows.h>
#include <unknwn.h>

namespace tilbox::com {

// Creates an object, aggregated when outer is not null (riid is then IID_IUnknown).
using Creator = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);

class ClassFactory final : public IClassFactory {
public:
    explicit constexpr ClassFactory(Creator create) noexcept : create_(create) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    // The module holds the first reference; every further one keeps the module loaded.
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    Creator create_;
    LONG refs_ = 1;
};

// The cached factory of clsid, handed out for riid; CLASS_E_CLASSNOTAVAILABLE for others.
HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept;

}  // namespace tilbox::com
