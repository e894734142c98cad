#pragma once
// The OPOS cash-drawer control object (class TOPOSCashDrawer of the tester's class table).
#include "ControlClass.h"

namespace controls {

const ControlClass& CashDrawerClass() noexcept;

}  // namespace controls
