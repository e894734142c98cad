#pragma once
// The OPOS numbers the service object reports (shared with every other part of the kit), and
// its own extended codes.
#include "OposNumbers.h"

namespace tilbox {

using namespace opos;

enum ServiceOpenResult : long {
    ORS_DEVICE_KEY_MISSING = 10002,  // the device's registry key cannot be opened
};

// ResultCodeExtended values of this service.
enum ServiceExtended : long {
    EXT_PORT_CONFIG = 10001,        // open stopped at PortFlag, Port or a port setting
    EXT_PULSE_CONFIG = 10002,       // open stopped at a pulse value or OpenStatusPhase
    EXT_NO_EVENT_METHOD = 10003,    // the control object lacks an event method
    EXT_NOT_SUPPORTED = 10004,      // DirectIO, statistics, firmware
    EXT_NOT_WRITABLE = 10005,       // property index not writable
    EXT_OUT_OF_RANGE = 10006,       // property value out of range
    EXT_KICK_SHORT = 10008,         // drawer kick not fully written
    EXT_PORT_OPEN_FAILED = 10009,
    EXT_PORT_OPTIONS_REFUSED = 10010,
    EXT_ARGUMENT_RANGE = 300001,    // ClaimDevice time-out below -1, CheckHealth level
};

}  // namespace tilbox
