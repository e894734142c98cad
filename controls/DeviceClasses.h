#pragma once
// The OPOS control objects of the simulated input and display devices: line display, MSR,
// scanner and scale.
#include "ControlClass.h"

namespace controls {

const ControlClass& LineDisplayClass() noexcept;
const ControlClass& MsrClass() noexcept;
const ControlClass& ScannerClass() noexcept;
const ControlClass& ScaleClass() noexcept;

}  // namespace controls
