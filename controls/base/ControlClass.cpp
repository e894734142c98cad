/*
 * Holds the member table shared by all OPOS control classes and the name lookup that joins it with
 * each class's own table. CallMember passes ControlClass::Find the member name it reads from the
 * type library, and the row it gets back decides how the call is served.
 */
#include "ControlClass.h"

#include <cwchar>
#include <iterator>

#include "OposNumbers.h"

namespace controls {
namespace {

using namespace opos;
using K = MemberKind;

// The members every OPOS control object has, and how they are served.
const Member kCommonMembers[] = {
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
};

// Walks the table front to back with _wcsicmp, so "deviceenabled" finds the "DeviceEnabled" row
// and the first of two rows with one name wins; a count of zero gives null without reading the
// table.
const Member* FindIn(const Member* members, size_t count, const wchar_t* name) noexcept {
    for (size_t i = 0; i < count; ++i)
        if (_wcsicmp(members[i].name, name) == 0) return &members[i];
    return nullptr;
}

}  // namespace

const Member* ControlClass::Find(const wchar_t* name) const noexcept {
    // A null name matches nothing here rather than reaching _wcsicmp.
    if (!name) return nullptr;
    // The common table is searched first, so a class's own row that has a common member's name is
    // never found. Claim and Release are rows of their own whose service method is ClaimDevice or
    // ReleaseDevice.
    if (const Member* common = FindIn(kCommonMembers, std::size(kCommonMembers), name)) return common;
    return FindIn(members, memberCount, name);
}

}  // namespace controls
