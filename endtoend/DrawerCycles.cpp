/*
 * Each cycle chains its calls with &&, so the first call that does not return OPOS_SUCCESS ends
 * the cycle with false and skips the later steps.
 */
#include "DrawerCycles.h"

#include "OposNumbers.h"

namespace endtoend {

bool EnableDisableCycle(DrawerControl& drawer) {
    return drawer.SetEnabled(false) == opos::OPOS_SUCCESS && drawer.SetEnabled(true) == opos::OPOS_SUCCESS;
}

bool WholeLifeCycle(DrawerControl& drawer, const std::string& deviceName) {
    // Claim waits up to 1000 for the device.
    return drawer.Open(deviceName) == opos::OPOS_SUCCESS && drawer.Claim(1000) == opos::OPOS_SUCCESS &&
           drawer.SetEnabled(true) == opos::OPOS_SUCCESS && drawer.Release() == opos::OPOS_SUCCESS &&
           drawer.Close() == opos::OPOS_SUCCESS;
}

}  // namespace endtoend
