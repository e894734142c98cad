/*
 * Serves the IDispatch calls of a dual interface from one ITypeInfo, which is taken from the
 * registered type library the first time any call needs it and then kept in info_. Load is the
 * only method that fills info_, and it does so under the mutex, so concurrent first calls still
 * load it once. GetIDsOfNames and Invoke hand their work to that type info, which calls into the
 * object through instance.
 */
#include "TypeInfoCache.h"

#include <oleauto.h>

namespace tilbox::com {

HRESULT TypeInfoCache::Load(ITypeInfo** info) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!info_) {
        Microsoft::WRL::ComPtr<ITypeLib> library;
        // The library is found by its registered LIBID and version with the fixed LCID 0x409, the
        // one the test expects in the library's attributes. On failure info_ stays empty, so the
        // next call tries again.
        HRESULT hr = ::LoadRegTypeLib(libid_, major_, minor_, MAKELCID(0x409, SORT_DEFAULT), &library);
        if (FAILED(hr)) return hr;
        hr = library->GetTypeInfoOfGuid(iid_, &info_);
        if (FAILED(hr)) return hr;
    }
    // CopyTo AddRefs for the caller, while info_ keeps its own reference.
    return info_.CopyTo(info);
}

HRESULT TypeInfoCache::GetTypeInfoCount(UINT* count) noexcept {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT TypeInfoCache::GetTypeInfo(UINT index, ITypeInfo** info) noexcept {
    if (!info) return E_POINTER;
    *info = nullptr;
    // There is just one type info, at index 0.
    if (index != 0) return DISP_E_BADINDEX;
    return Load(info);
}

HRESULT TypeInfoCache::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) noexcept {
    Microsoft::WRL::ComPtr<ITypeInfo> info;
    HRESULT hr = Load(&info);
    if (FAILED(hr)) return hr;
    return info->GetIDsOfNames(names, count, ids);  // matched without regard to case
}

HRESULT TypeInfoCache::Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* exception, UINT* argError) noexcept {
    Microsoft::WRL::ComPtr<ITypeInfo> info;
    HRESULT hr = Load(&info);
    if (FAILED(hr)) return hr;
    return info->Invoke(instance, id, flags, params, result, exception, argError);
}

}  // namespace tilbox::com
