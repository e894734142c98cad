/*
 * Loads the registered library on the first request, under the mutex, and then answers every
 * type-info lookup from it.
 */
#include "TypeLibrary.h"

#include <oleauto.h>

namespace com {

HRESULT TypeLibrary::TypeInfoOf(const GUID& guid, ITypeInfo** info) noexcept {
    if (!info) return E_POINTER;
    *info = nullptr;
    std::lock_guard<std::mutex> hold(mutex_);
    if (!library_) {
        const HRESULT hr = ::LoadRegTypeLib(libid_, major_, minor_, MAKELCID(0x409, SORT_DEFAULT), library_.put());
        // A failed load leaves library_ null, so the next call tries again.
        if (FAILED(hr)) return hr;
    }
    return library_->GetTypeInfoOfGuid(guid, info);
}

}  // namespace com
