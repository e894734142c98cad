#pragma once
// OPOS numbers the service object reports, and its own extended codes.
namespace tilbox {

enum OposResult : long {
    OPOS_SUCCESS = 0,
    OPOS_E_CLOSED = 101,
    OPOS_E_CLAIMED = 102,
    OPOS_E_NOTCLAIMED = 103,
    OPOS_E_NOSERVICE = 104,
    OPOS_E_DISABLED = 105,
    OPOS_E_ILLEGAL = 106,
    OPOS_E_NOHARDWARE = 107,
    OPOS_E_OFFLINE = 108,
    OPOS_E_NOEXIST = 109,
    OPOS_E_EXISTS = 110,
    OPOS_E_FAILURE = 111,
    OPOS_E_TIMEOUT = 112,
    OPOS_E_BUSY = 113,
    OPOS_E_EXTENDED = 114,
};

enum OposState : long { OPOS_S_CLOSED = 1, OPOS_S_IDLE = 2, OPOS_S_BUSY = 3, OPOS_S_ERROR = 4 };

enum OposOpenResult : long {
    OPOS_ORS_NOPORT = 401,
    OPOS_ORS_NOTSUPPORTED = 402,
    OPOS_ORS_CONFIG = 403,
    ORS_DEVICE_KEY_MISSING = 10002,  // the device's registry key cannot be opened
};

enum CashDrawerStatus : long { CASH_SUE_DRAWERCLOSED = 0, CASH_SUE_DRAWEROPEN = 1 };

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
