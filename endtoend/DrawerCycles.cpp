#include "DrawerCycles.h"

#include "OposCodes.h"

namespace endtoend {

bool EnableDisableCycle(DrawerControl& drawer) {
    return drawer.SetEnabled(false) == tilbox::OPOS_SUCCESS && drawer.SetEnabled(true) == tilbox::OPOS_SUCCESS;
}

bool WholeLifeCycle(DrawerControl& drawer, const std::string& deviceName) {
    return drawer.Open(deviceName) == tilbox::OPOS_SUCCESS && drawer.Claim(1000) == tilbox::OPOS_SUCCESS &&
           drawer.SetEnabled(true) == tilbox::OPOS_SUCCESS && drawer.Release() == tilbox::OPOS_SUCCESS &&
           drawer.Close() == tilbox::OPOS_SUCCESS;
}

}  // namespace endtoend
