#pragma once
// The registry entries of the server, written and removed from one table.
#include <windows.h>

namespace tilbox::com {

// AppID, class and type library, in that order; the first failing HRESULT ends it.
HRESULT RegisterServer() noexcept;
// Class entries, type library, AppID entries; the "AppID" and "CLSID" parents stay.
HRESULT UnregisterServer() noexcept;

}  // namespace tilbox::com
