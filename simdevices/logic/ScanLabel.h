#pragma once
// What a scanner reports for a label: the label data without its symbology prefix and the
// barcode type, recognised from a GS1 check digit when the scan names none. No I/O, no COM.
#include <string>

namespace sim {

// True when `digits` is all digits and its last one is the GS1 check digit of the others.
bool HasGs1CheckDigit(const std::wstring& digits);

// The type of an all-digit label with a valid check digit by its length (13 EAN13, 12 UPCA,
// 8 EAN8); OPOS_BC_UNKNOWN for anything else.
long RecognisedType(const std::wstring& data);

// The data less any leading non-digits ("F4006381333931" -> "4006381333931").
std::wstring LabelOf(const std::wstring& data);

}  // namespace sim
