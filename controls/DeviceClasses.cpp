/*
 * Builds the descriptions of the line display, MSR, scanner and scale controls, each once, in a
 * function-local static that C++ initializes only once even when threads race. DefineClass joins
 * the common members, the input members for MemberSet::Input, and the class's own list into one
 * table kept for the module's life. It gives every class type library version 1.0 and object
 * version 1005000. Between the four, only the identifiers, the TYPELIB resource number and the
 * members differ.
 */
#include "DeviceClasses.h"

#include "LineDisplay_h.h"
#include "Msr_h.h"
#include "OposLineDisplay.h"
#include "OposMembers.h"
#include "OposMsr.h"
#include "OposScale.h"
#include "OposScanner.h"
#include "Scale_h.h"
#include "Scanner_h.h"

namespace controls {

using namespace opos;
using K = MemberKind;

// TYPELIB resources of OposControls.rc: 3 line display, 4 MSR, 5 scale, 6 scanner.

const ControlClass& LineDisplayClass() noexcept {
    // Common set only, with no input members: 35 common plus 9 own gives 44 members. Type library
    // from resource 3.
    static const ControlClass& lineDisplay = DefineClass(
        {&CLSID_OPOSLineDisplay, L"OPOS.LineDisplay", L"OPOS Line Display Control", L"LineDisplay",
         &LIBID_OposLineDisplay_1_5_Lib, 3, &DIID_IOPOSLineDisplay, &DIID__IOPOSLineDisplayEvents},
        MemberSet::Common,
        {
            {L"CursorRow", K::NumberProperty, PIDXDisp_CursorRow},
            {L"CursorColumn", K::NumberProperty, PIDXDisp_CursorColumn},
            {L"Rows", K::NumberProperty, PIDXDisp_Rows},
            {L"Columns", K::NumberProperty, PIDXDisp_Columns},
            {L"CharacterSet", K::NumberProperty, PIDXDisp_CharacterSet},
            {L"CharacterSetList", K::StringProperty, PIDXDisp_CharacterSetList},
            {L"ClearText", K::ServiceMethod, 0, L"ClearText"},
            {L"DisplayText", K::ServiceMethod, 0, L"DisplayText"},
            {L"DisplayTextAt", K::ServiceMethod, 0, L"DisplayTextAt"},
        });
    // Returned by reference, and the description lives as long as the module.
    return lineDisplay;
}

const ControlClass& MsrClass() noexcept {
    // Input set: 35 common, 4 input and 15 own members, 54 in all. Type library from resource 4.
    static const ControlClass& msr = DefineClass(
        {&CLSID_OPOSMSR, L"OPOS.MSR", L"OPOS MSR Control", L"MSR", &LIBID_OposMsr_1_5_Lib, 4, &DIID_IOPOSMSR,
         &DIID__IOPOSMSREvents},
        MemberSet::Input,
        {
            {L"Track1Data", K::StringProperty, PIDXMsr_Track1Data},
            {L"Track2Data", K::StringProperty, PIDXMsr_Track2Data},
            {L"Track3Data", K::StringProperty, PIDXMsr_Track3Data},
            {L"Track4Data", K::StringProperty, PIDXMsr_Track4Data},
            {L"AccountNumber", K::StringProperty, PIDXMsr_AccountNumber},
            {L"ExpirationDate", K::StringProperty, PIDXMsr_ExpirationDate},
            {L"ServiceCode", K::StringProperty, PIDXMsr_ServiceCode},
            {L"Title", K::StringProperty, PIDXMsr_Title},
            {L"FirstName", K::StringProperty, PIDXMsr_FirstName},
            {L"MiddleInitial", K::StringProperty, PIDXMsr_MiddleInitial},
            {L"Surname", K::StringProperty, PIDXMsr_Surname},
            {L"Suffix", K::StringProperty, PIDXMsr_Suffix},
            {L"DecodeData", K::NumberProperty, PIDXMsr_DecodeData},
            {L"ParseDecodeData", K::NumberProperty, PIDXMsr_ParseDecodeData},
            {L"TracksToRead", K::NumberProperty, PIDXMsr_TracksToRead},
        });
    return msr;
}

const ControlClass& ScannerClass() noexcept {
    // 43 members in all. The DecodeData here carries the scanner's own PIDX, separate from the MSR
    // row of the same name.
    static const ControlClass& scanner = DefineClass(
        {&CLSID_OPOSScanner, L"OPOS.Scanner", L"OPOS Scanner Control", L"Scanner", &LIBID_OposScanner_1_5_Lib, 6,
         &DIID_IOPOSScanner, &DIID__IOPOSScannerEvents},
        MemberSet::Input,
        {
            {L"ScanData", K::StringProperty, PIDXScan_ScanData},
            {L"ScanDataLabel", K::StringProperty, PIDXScan_ScanDataLabel},
            {L"ScanDataType", K::NumberProperty, PIDXScan_ScanDataType},
            {L"DecodeData", K::NumberProperty, PIDXScan_DecodeData},
        });
    return scanner;
}

const ControlClass& ScaleClass() noexcept {
    // ReadWeight is passed on to the service by name. 42 members in all, type library from
    // resource 5.
    static const ControlClass& scale = DefineClass(
        {&CLSID_OPOSScale, L"OPOS.Scale", L"OPOS Scale Control", L"Scale", &LIBID_OposScale_1_5_Lib, 5,
         &DIID_IOPOSScale, &DIID__IOPOSScaleEvents},
        MemberSet::Input,
        {
            {L"WeightUnit", K::NumberProperty, PIDXScal_WeightUnit},
            {L"MaximumWeight", K::NumberProperty, PIDXScal_MaximumWeight},
            {L"ReadWeight", K::ServiceMethod, 0, L"ReadWeight"},
        });
    return scale;
}

}  // namespace controls
