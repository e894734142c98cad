#pragma once
// One late-bound call on a control object, served by its member table: the member is found by
// DISPID and kind in the dispinterface's type information, its arguments are checked against
// the declaration and converted, and the ServiceLink answers it.
#include <windows.h>
#include <oaidl.h>

#include "ControlClass.h"
#include "ServiceLink.h"

namespace controls {

HRESULT CallMember(const ControlClass& controlClass, ITypeInfo* dispatchInfo, ServiceLink& service,
                   IDispatch* callback, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   UINT* argError) noexcept;

}  // namespace controls
