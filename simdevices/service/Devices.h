#pragma once
// The four simulated device kinds.
#include <memory>

#include "SimDevice.h"

namespace sim {

std::unique_ptr<SimDevice> MakeMsr();
std::unique_ptr<SimDevice> MakeScanner();
std::unique_ptr<SimDevice> MakeScale();
std::unique_ptr<SimDevice> MakeLineDisplay();

}  // namespace sim
