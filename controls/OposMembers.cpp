/*
 * Joins the member table shared by every control, the table of input devices and a class's own
 * table, and wraps the result in a ControlClass kept for the module's life. The common table
 * carries Claim and Release as further names that reach the same service methods as ClaimDevice
 * and ReleaseDevice. Rows of kinds other than NumberProperty, StringProperty and ServiceMethod
 * list only a name and a kind.
 */
#include "OposMembers.h"

#include <vector>

#include "OposNumbers.h"

namespace controls {
namespace {

using namespace opos;
using K = MemberKind;

// The members of OposCommonMembers.idl.
const Member kCommon[] = {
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

// The members of OposInputMembers.idl.
const Member kInput[] = {
    {L"DataEventEnabled", K::NumberProperty, PIDX_DataEventEnabled},
    {L"DataCount", K::NumberProperty, PIDX_DataCount},
    {L"AutoDisable", K::NumberProperty, PIDX_AutoDisable},
    {L"ClearInput", K::ServiceMethod, 0, L"ClearInput"},
};

}  // namespace

// The order is fixed: common members first, then input members, then the class's own.
const ControlClass& DefineClass(const ClassIdentity& id, MemberSet set, std::initializer_list<Member> own) {
    // Module-lifetime tables, like the static arrays they stand for: never freed.
    auto* members = new std::vector<Member>(std::begin(kCommon), std::end(kCommon));
    // Any other MemberSet value adds nothing beyond the common members.
    if (set == MemberSet::Input) members->insert(members->end(), std::begin(kInput), std::end(kInput));
    members->insert(members->end(), own.begin(), own.end());
    // One TypeLibrary per class, version 1.0 of the class's LIBID, which loads on first use.
    auto* library = new com::TypeLibrary(*id.libid, 1, 0);
    // members->data() stays valid because the vector is never grown or freed after this point. The
    // identity's pointers are copied as they are, so they must point to objects that live as long
    // as the module.
    return *new ControlClass{id.clsid,  id.progId, id.description, 1005000,          id.deviceClass,
                             library,   id.libid,  1,              0,                id.typeLibResource,
                             id.dispatchIid, id.eventsIid, members->data(), members->size()};
}

}  // namespace controls
