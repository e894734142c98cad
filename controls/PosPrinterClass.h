#pragma once
// The OPOS POS printer control object (class TOPOSPOSPrinter of the tester's class table).
#include "ControlClass.h"

namespace controls {

const ControlClass& PosPrinterClass() noexcept;

}  // namespace controls
