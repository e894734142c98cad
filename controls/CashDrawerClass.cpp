/*
 * Describes the cash-drawer control as data: its own members, its type library and the identifiers
 * that the class factory and registration read.
 */
#include "CashDrawerClass.h"

#include <iterator>

#include "CashDrawer_h.h"
#include "OposNumbers.h"

namespace controls {
namespace {

using namespace opos;
using K = MemberKind;

// The members of IOPOSCashDrawer beyond the common ones, and how they are served.
const Member kMembers[] = {
    {L"CapStatus", K::NumberProperty, PIDXCash_CapStatus},
    {L"DrawerOpened", K::NumberProperty, PIDXCash_DrawerOpened},
    {L"CapStatusMultiDrawerDetect", K::NumberProperty, PIDXCash_CapStatusMultiDrawerDetect},
    {L"OpenDrawer", K::ServiceMethod, 0, L"OpenDrawer"},
    {L"WaitForDrawerClose", K::ServiceMethod, 0, L"WaitForDrawerClose"},
};

// Version 1.0 of the cash drawer's LIBID, loaded on the first TypeInfoOf.
com::TypeLibrary g_library(LIBID_OposCashDrawer_1_5_Lib, 1, 0);

// Fields in the order DefineClass fills them: type library version 1.0, TYPELIB resource 1, then
// the dispatch and events interfaces and the member table.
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
