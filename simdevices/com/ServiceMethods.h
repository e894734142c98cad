#pragma once
// The members of a simulated service object by name: one table row per OPOS service method,
// its argument count and the call on the object.
#include <windows.h>
#include <oaidl.h>

namespace simcom {

class SimServiceObject;

// The DISPID of a member name (case-insensitive), DISPID_UNKNOWN when there is none.
DISPID ServiceMethodId(const wchar_t* name) noexcept;
// Calls member `id` with the caller's arguments; its result code (or property value) in result.
HRESULT InvokeServiceMethod(SimServiceObject& object, DISPID id, DISPPARAMS& params, VARIANT* result,
                            UINT* argError) noexcept;

}  // namespace simcom
