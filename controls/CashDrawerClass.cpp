#include "CashDrawerClass.h"

#include "CashDrawer_h.h"
#include "OposMembers.h"
#include "OposNumbers.h"

namespace controls {

const ControlClass& CashDrawerClass() noexcept {
    using namespace opos;
    using K = MemberKind;
    static const ControlClass& cashDrawer = DefineClass(
        {&CLSID_OPOSCashDrawer, L"OPOS.CashDrawer", L"OPOS Cash Drawer Control", L"CashDrawer",
         &LIBID_OposCashDrawer_1_5_Lib, 1, &DIID_IOPOSCashDrawer, &DIID__IOPOSCashDrawerEvents},
        MemberSet::Common,
        {
            {L"CapStatus", K::NumberProperty, PIDXCash_CapStatus},
            {L"DrawerOpened", K::NumberProperty, PIDXCash_DrawerOpened},
            {L"CapStatusMultiDrawerDetect", K::NumberProperty, PIDXCash_CapStatusMultiDrawerDetect},
            {L"OpenDrawer", K::ServiceMethod, 0, L"OpenDrawer"},
            {L"WaitForDrawerClose", K::ServiceMethod, 0, L"WaitForDrawerClose"},
        });
    return cashDrawer;
}

}  // namespace controls
