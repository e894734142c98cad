#include "CashDrawerClass.h"

#include <iterator>

#include "CashDrawer_h.h"
#include "OposNumbers.h"

namespace controls {
namespace {

using namespace opos;
using K = MemberKind;

// Every member of IOPOSCashDrawer and how it is served.
const Member kMembers[] = {
    {L"CheckHealthText", K::StringProperty, PIDX_CheckHealthText},
    {L"Claimed", K::NumberProperty, PIDX_Claimed},
    {L"DeviceEnabled", K::NumberProperty, PIDX_DeviceEnabled},
    {L"FreezeEvents", K::NumberProperty, PIDX_FreezeEvents},
    {L"ResultCode", K::ResultCode},
    {L"ResultCodeExtended", K::ResultCodeExtended},
    {L"State", K::State},
    {L"ControlObjectDescription", K::ControlDescription},
    {L"ControlObjectVersion", K::ControlVersion},
    {L"ServiceObjectDescription", K::StringProperty, PIDX_ServiceObjectDescription},
    {L"ServiceObjectVersion", K::NumberProperty, PIDX_ServiceObjectVersion},
    {L"DeviceDescription", K::StringProperty, PIDX_DeviceDescription},
    {L"DeviceName", K::StringProperty, PIDX_DeviceName},
    {L"OpenResult", K::OpenResult},
    {L"BinaryConversion", K::NumberProperty, PIDX_BinaryConversion},
    {L"PowerNotify", K::NumberProperty, PIDX_PowerNotify},
    {L"PowerState", K::NumberProperty, PIDX_PowerState},
    {L"CapPowerReporting", K::NumberProperty, PIDX_CapPowerReporting},
    {L"CapStatisticsReporting", K::NumberProperty, PIDX_CapStatisticsReporting},
    {L"CapUpdateStatistics", K::NumberProperty, PIDX_CapUpdateStatistics},
    {L"CapCompareFirmwareVersion", K::NumberProperty, PIDX_CapCompareFirmwareVersion},
    {L"CapUpdateFirmware", K::NumberProperty, PIDX_CapUpdateFirmware},
    {L"CapStatus", K::NumberProperty, PIDXCash_CapStatus},
    {L"DrawerOpened", K::NumberProperty, PIDXCash_DrawerOpened},
    {L"CapStatusMultiDrawerDetect", K::NumberProperty, PIDXCash_CapStatusMultiDrawerDetect},

    {L"Open", K::Open},
    {L"Close", K::Close},
    {L"ClaimDevice", K::ServiceMethod, 0, L"ClaimDevice"},
    {L"ReleaseDevice", K::ServiceMethod, 0, L"ReleaseDevice"},
    {L"Claim", K::ServiceMethod, 0, L"ClaimDevice"},
    {L"Release", K::ServiceMethod, 0, L"ReleaseDevice"},
    {L"CheckHealth", K::ServiceMethod, 0, L"CheckHealth"},
    {L"DirectIO", K::ServiceMethod, 0, L"DirectIO"},
    {L"ResetStatistics", K::ServiceMethod, 0, L"ResetStatistics"},
    {L"RetrieveStatistics", K::ServiceMethod, 0, L"RetrieveStatistics"},
    {L"UpdateStatistics", K::ServiceMethod, 0, L"UpdateStatistics"},
    {L"CompareFirmwareVersion", K::ServiceMethod, 0, L"CompareFirmwareVersion"},
    {L"UpdateFirmware", K::ServiceMethod, 0, L"UpdateFirmware"},
    {L"OpenDrawer", K::ServiceMethod, 0, L"OpenDrawer"},
    {L"WaitForDrawerClose", K::ServiceMethod, 0, L"WaitForDrawerClose"},
};

com::TypeLibrary g_library(LIBID_OposCashDrawer_1_5_Lib, 1, 0);

const ControlClass kCashDrawer = {
    &CLSID_OPOSCashDrawer,
    L"OPOS.CashDrawer",
    L"OPOS Cash Drawer Control",
    1005000,  // 1.5.000
    L"CashDrawer",
    &g_library,
    &LIBID_OposCashDrawer_1_5_Lib,
    1, 0,
    1,
    &DIID_IOPOSCashDrawer,
    &DIID__IOPOSCashDrawerEvents,
    kMembers,
    std::size(kMembers),
};

}  // namespace

const ControlClass& CashDrawerClass() noexcept { return kCashDrawer; }

}  // namespace controls
