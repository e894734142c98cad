#pragma once
// IDispatch by the registered type library: names and DISPIDs come from the IDL alone. The
// type information is loaded on first use and kept for the life of the module.
#include <windows.h>
#include <oaidl.h>
#include <wrl/client.h>

#include <mutex>

namespace tilbox::com {

class TypeInfoCache {
public:
    TypeInfoCache(const GUID& libid, WORD major, WORD minor, const IID& iid) noexcept
        : libid_(libid), major_(major), minor_(minor), iid_(iid) {}
    TypeInfoCache(const TypeInfoCache&) = delete;
    TypeInfoCache& operator=(const TypeInfoCache&) = delete;

    // The IDispatch methods of an object whose dual interface `instance` this describes.
    HRESULT GetTypeInfoCount(UINT* count) noexcept;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) noexcept;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) noexcept;
    HRESULT Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) noexcept;

private:
    HRESULT Load(ITypeInfo** info) noexcept;  // AddRef'ed

    GUID libid_;
    WORD major_, minor_;
    IID iid_;
    std::mutex mutex_;
    Microsoft::WRL::ComPtr<ITypeInfo> info_;
};

}  // namespace tilbox::com
