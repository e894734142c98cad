#pragma once
// A control class from its identities and its own members: the common OPOS members (and those
// of an input device) come first, the same for every class.
#include <initializer_list>

#include "ControlClass.h"

namespace controls {

enum class MemberSet { Common, Input };

struct ClassIdentity {
    const CLSID* clsid;
    const wchar_t* progId;
    const wchar_t* description;
    const wchar_t* deviceClass;
    const GUID* libid;  // version 1.0
    int typeLibResource;
    const IID* dispatchIid;
    const IID* eventsIid;
};

// A class of control version 1.5.000, kept for the life of the module; called once per class
// from a function-local static.
const ControlClass& DefineClass(const ClassIdentity& identity, MemberSet set, std::initializer_list<Member> own);

}  // namespace controls
