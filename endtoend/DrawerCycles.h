#pragma once
// The two cycles a long-lived control object puts a service through, for the leak checks and
// the cycle benchmark. Each is true when every call succeeded.
#include <string>

#include "DrawerControl.h"

namespace endtoend {

// Disable, enable again (the drawer is open, claimed and enabled before and after).
bool EnableDisableCycle(DrawerControl& drawer);
// Open, claim, enable, release, close.
bool WholeLifeCycle(DrawerControl& drawer, const std::string& deviceName);

}  // namespace endtoend
