#pragma once
// The numbers of the OPOS standard that this kit speaks: result codes, device states, open
// results, property indices and their values, health levels, event DISPIDs, status values and
// the extended result codes of each device class. Every other place includes this one.
namespace opos {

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

// OpenResult after a failed open.
enum OposOpenResult : long { OPOS_ORS_NOPORT = 401, OPOS_ORS_NOTSUPPORTED = 402, OPOS_ORS_CONFIG = 403 };

// CheckHealth levels.
enum OposHealthLevel : long { OPOS_CH_INTERNAL = 1, OPOS_CH_EXTERNAL = 2, OPOS_CH_INTERACTIVE = 3 };

// ResultCodeExtended with OPOS_E_EXTENDED, per device class.
enum PrinterExtended : long {
    OPOS_EPTR_COVER_OPEN = 201,
    OPOS_EPTR_JRN_EMPTY = 202,
    OPOS_EPTR_REC_EMPTY = 203,
    OPOS_EPTR_SLP_EMPTY = 204,
    OPOS_EPTR_SLP_FORM = 205,
    OPOS_EPTR_TOOBIG = 206,
    OPOS_EPTR_BADFORMAT = 207,
};
enum MicrExtended : long { OPOS_EMICR_NOCHECK = 201, OPOS_EMICR_CHECK = 202 };
enum MsrExtended : long { OPOS_EMSR_START = 201, OPOS_EMSR_END = 202, OPOS_EMSR_PARITY = 203, OPOS_EMSR_LRC = 204 };
enum ScaleExtended : long { OPOS_ESCAL_OVERWEIGHT = 201 };

// Where an input error happened (ErrorEvent's ErrorLocus) and the answers its handler may give.
enum ErrorLocus : long { OPOS_EL_OUTPUT = 1, OPOS_EL_INPUT = 2, OPOS_EL_INPUT_DATA = 3 };
enum ErrorResponse : long { OPOS_ER_RETRY = 11, OPOS_ER_CLEAR = 12, OPOS_ER_CONTINUEINPUT = 13 };

// A time-out that never ends.
constexpr long OPOS_FOREVER = -1;

// StatusUpdateEvent data of a cash drawer.
enum CashDrawerStatus : long { CASH_SUE_DRAWERCLOSED = 0, CASH_SUE_DRAWEROPEN = 1 };

// DISPIDs of the events a control object raises to its owner.
enum ControlEvent : long {
    DISPID_DataEvent = 1,
    DISPID_DirectIOEvent = 2,
    DISPID_ErrorEvent = 3,
    DISPID_OutputCompleteEvent = 4,
    DISPID_StatusUpdateEvent = 5,
};

// Property indices a control object passes to the service's Get/SetProperty* methods.
enum PropertyIndex : long {
    // Common number properties.
    PIDX_Claimed = 1,
    PIDX_DataEventEnabled = 2,
    PIDX_DeviceEnabled = 3,
    PIDX_FreezeEvents = 4,
    PIDX_OutputID = 5,
    PIDX_ResultCode = 6,
    PIDX_ResultCodeExtended = 7,
    PIDX_ServiceObjectVersion = 8,
    PIDX_State = 9,
    PIDX_AutoDisable = 10,
    PIDX_BinaryConversion = 11,
    PIDX_DataCount = 12,
    PIDX_PowerNotify = 13,
    PIDX_PowerState = 14,

    // Common capabilities.
    PIDX_CapPowerReporting = 501,
    PIDX_CapStatisticsReporting = 502,
    PIDX_CapUpdateStatistics = 503,
    PIDX_CapCompareFirmwareVersion = 504,
    PIDX_CapUpdateFirmware = 505,

    // Cash drawer.
    PIDXCash_DrawerOpened = 1001,
    PIDXCash_CapStatus = 1501,
    PIDXCash_CapStatusMultiDrawerDetect = 1502,

    // String properties: PIDX_STRING plus the property number.
    PIDX_STRING = 1000000,
    PIDX_CheckHealthText = PIDX_STRING + 1,
    PIDX_DeviceDescription = PIDX_STRING + 2,
    PIDX_DeviceName = PIDX_STRING + 3,
    PIDX_ServiceObjectDescription = PIDX_STRING + 4,
};

enum BinaryConversionValue : long { OPOS_BC_NONE = 0, OPOS_BC_NIBBLE = 1, OPOS_BC_DECIMAL = 2 };
enum PowerNotifyValue : long { OPOS_PN_DISABLED = 0 };
enum PowerReportingValue : long { OPOS_PR_NONE = 0 };
enum PowerStateValue : long { OPOS_PS_ONLINE = 2001 };

}  // namespace opos
