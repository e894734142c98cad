#pragma once
// A registered type library, loaded by its LIBID on first use and kept for the life of the
// module: the IDL stays the one source of names and DISPIDs.
#include <windows.h>
#include <oaidl.h>

#include <mutex>

#include "com_ptr.h"

namespace com {

class TypeLibrary {
public:
    TypeLibrary(const GUID& libid, WORD major, WORD minor) noexcept : libid_(libid), major_(major), minor_(minor) {}
    TypeLibrary(const TypeLibrary&) = delete;
    TypeLibrary& operator=(const TypeLibrary&) = delete;

    // The type information of an interface, dispinterface or coclass of the library; the
    // error of loading the registered library when it is not registered.
    HRESULT TypeInfoOf(const GUID& guid, ITypeInfo** info) noexcept;

private:
    GUID libid_;
    WORD major_, minor_;
    std::mutex mutex_;  // COM may ask from several apartments
    com_ptr<ITypeLib> library_;
};

}  // namespace com
