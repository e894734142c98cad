/*
 * Describes the OPOS POS printer control class once and hands the same description to every
 * caller. Its identities (CLSID, ProgID, descriptions, type library and both dispinterfaces) go to
 * DefineClass together with the common member set and the printer's own table. Each row of that
 * table tells ControlClass::Find how a dispatch member is served: number and string properties by
 * their property index, and methods forwarded to the service by name.
 */
#include "PosPrinterClass.h"

#include "OposMembers.h"
#include "OposPosPrinter.h"
#include "PosPrinter_h.h"

namespace controls {

// TYPELIB resource 2 of OposControls.rc.
const ControlClass& PosPrinterClass() noexcept {
    using namespace opos;
    using K = MemberKind;
    // A function-local static, so DefineClass runs only on the first call, and C++ makes that
    // first initialization happen once even if two threads race; every later call returns the same
    // reference. MemberSet::Common gives the printer the common members but not the input ones.
    // Own rows are searched after the common table by a linear, case-insensitive scan, so a row
    // named like a common member would never be reached, and of two own rows with one name only
    // the first counts.
    static const ControlClass& posPrinter = DefineClass(
        {&CLSID_OPOSPOSPrinter, L"OPOS.POSPrinter", L"OPOS POS Printer Control", L"POSPrinter",
         &LIBID_OposPOSPrinter_1_5_Lib, 2, &DIID_IOPOSPOSPrinter, &DIID__IOPOSPOSPrinterEvents},
        MemberSet::Common,
        {
            {L"AsyncMode", K::NumberProperty, PIDXPtr_AsyncMode},
            {L"CharacterSet", K::NumberProperty, PIDXPtr_CharacterSet},
            {L"CharacterSetList", K::StringProperty, PIDXPtr_CharacterSetList},
            {L"CoverOpen", K::NumberProperty, PIDXPtr_CoverOpen},
            {L"ErrorStation", K::NumberProperty, PIDXPtr_ErrorStation},
            {L"FlagWhenIdle", K::NumberProperty, PIDXPtr_FlagWhenIdle},
            {L"MapMode", K::NumberProperty, PIDXPtr_MapMode},
            {L"RecLetterQuality", K::NumberProperty, PIDXPtr_RecLetterQuality},
            {L"RecLineChars", K::NumberProperty, PIDXPtr_RecLineChars},
            {L"RecLineCharsList", K::StringProperty, PIDXPtr_RecLineCharsList},
            {L"RecLineHeight", K::NumberProperty, PIDXPtr_RecLineHeight},
            {L"RecLineSpacing", K::NumberProperty, PIDXPtr_RecLineSpacing},
            {L"RecLineWidth", K::NumberProperty, PIDXPtr_RecLineWidth},
            {L"RecEmpty", K::NumberProperty, PIDXPtr_RecEmpty},
            {L"RecNearEnd", K::NumberProperty, PIDXPtr_RecNearEnd},
            {L"RecLinesToPaperCut", K::NumberProperty, PIDXPtr_RecLinesToPaperCut},
            {L"RecBarCodeRotationList", K::StringProperty, PIDXPtr_RecBarCodeRotationList},
            {L"CapConcurrentJrnRec", K::NumberProperty, PIDXPtr_CapConcurrentJrnRec},
            {L"CapCoverSensor", K::NumberProperty, PIDXPtr_CapCoverSensor},
            {L"CapTransaction", K::NumberProperty, PIDXPtr_CapTransaction},
            {L"CapJrnPresent", K::NumberProperty, PIDXPtr_CapJrnPresent},
            {L"CapSlpPresent", K::NumberProperty, PIDXPtr_CapSlpPresent},
            {L"CapRecPresent", K::NumberProperty, PIDXPtr_CapRecPresent},
            {L"CapRecBarCode", K::NumberProperty, PIDXPtr_CapRecBarCode},
            {L"CapRecBitmap", K::NumberProperty, PIDXPtr_CapRecBitmap},
            {L"CapRecBold", K::NumberProperty, PIDXPtr_CapRecBold},
            {L"CapRecDhigh", K::NumberProperty, PIDXPtr_CapRecDhigh},
            {L"CapRecDwide", K::NumberProperty, PIDXPtr_CapRecDwide},
            {L"CapRecPapercut", K::NumberProperty, PIDXPtr_CapRecPapercut},
            {L"CapRecUnderline", K::NumberProperty, PIDXPtr_CapRecUnderline},
            {L"CapRecEmptySensor", K::NumberProperty, PIDXPtr_CapRecEmptySensor},
            {L"CapRecNearEndSensor", K::NumberProperty, PIDXPtr_CapRecNearEndSensor},

            {L"PrintNormal", K::ServiceMethod, 0, L"PrintNormal"},
            {L"PrintBarCode", K::ServiceMethod, 0, L"PrintBarCode"},
            {L"SetBitmap", K::ServiceMethod, 0, L"SetBitmap"},
            {L"PrintBitmap", K::ServiceMethod, 0, L"PrintBitmap"},
            {L"TransactionPrint", K::ServiceMethod, 0, L"TransactionPrint"},
            {L"CutPaper", K::ServiceMethod, 0, L"CutPaper"},
        });
    return posPrinter;
}

}  // namespace controls
