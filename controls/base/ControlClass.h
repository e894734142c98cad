#pragma once
// What one kind of OPOS control object is: its identities, its OPOS device class, and how each
// member of its dispatch interface is served. A new device kind is one of these and its IDL.
#include <windows.h>

#include <cstddef>

#include "TypeLibrary.h"

namespace controls {

enum class MemberKind {
    Open,                // the control's own: loads the service object
    Close,               // CloseService, then the service object goes
    ServiceMethod,       // forwarded by name with the caller's arguments; its pRC is the result
    NumberProperty,      // Get/SetPropertyNumber with the member's property index
    StringProperty,      // Get/SetPropertyString with the member's property index
    State,               // OPOS_S_CLOSED while closed, else the service's
    ResultCode,          // OPOS_E_CLOSED while closed, else the latest call's
    ResultCodeExtended,
    OpenResult,          // the service's GetOpenResult at the last Open
    ControlDescription,
    ControlVersion,
};

struct Member {
    const wchar_t* name;  // as the IDL names it
    MemberKind kind;
    long propertyIndex = 0;                // NumberProperty, StringProperty
    const wchar_t* serviceMethod = nullptr;  // ServiceMethod
};

struct ControlClass {
    const CLSID* clsid;
    const wchar_t* progId;
    const wchar_t* description;  // class description and ControlObjectDescription
    long version;                // ControlObjectVersion, OPOS form major*1000000 + minor*1000 + build
    const wchar_t* deviceClass;  // the OPOS registry's device class, "CashDrawer"
    com::TypeLibrary* typeLibrary;
    const GUID* libid;
    WORD libMajor, libMinor;
    int typeLibResource;        // TYPELIB resource of the DLL holding the library
    const IID* dispatchIid;     // the default dispinterface
    const IID* eventsIid;       // the default source dispinterface
    const Member* members;  // the device kind's own; the common OPOS members are the base's
    size_t memberCount;

    // The member of that name, common or the kind's own; null when neither table has it.
    const Member* Find(const wchar_t* name) const noexcept;
};

}  // namespace controls
