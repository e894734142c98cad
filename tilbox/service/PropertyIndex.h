#pragma once
// OPOS property indices the control object passes to Get/SetProperty*, and the fixed values
// this service reports for them. Numbers from the OPOS standard.
namespace tilbox {

enum PropertyIndex : long {
    // Common number properties.
    PIDX_Claimed = 1,
    PIDX_DataEventEnabled = 2,  // not served
    PIDX_DeviceEnabled = 3,
    PIDX_FreezeEvents = 4,
    PIDX_OutputID = 5,  // not served
    PIDX_ResultCode = 6,
    PIDX_ResultCodeExtended = 7,
    PIDX_ServiceObjectVersion = 8,
    PIDX_State = 9,
    PIDX_AutoDisable = 10,  // not served
    PIDX_BinaryConversion = 11,
    PIDX_DataCount = 12,  // not served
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

}  // namespace tilbox
