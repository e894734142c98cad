#pragma once
// The OPOS control families: which ActiveX control class serves a page's device kind under
// the OPOS system chosen on the page, and that class's identity.
#include <windows.h>

#include <string>

namespace vantrel {

struct ControlClass {
    const char* name;     // the wrapper class name the operators know, "TOPOSCashDrawer"
    const char* library;  // its type library, "OposCashDrawer_1_5_Lib"
    CLSID clsid;
};

// The class for a page Tag (0..5) and the page's system text: the first key text of the Tag's
// row that the system text begins with (case-sensitive), else the row's last class. Null for a
// Tag outside 0..5.
const ControlClass* ChooseControlClass(int tag, const std::string& systemText);

// The class of that name, null when there is none.
const ControlClass* ControlClassByName(const std::string& name);

}  // namespace vantrel
