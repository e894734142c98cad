// MSR page: each swipe's tracks and decoded fields, reader errors answered, decoding switched.
#include <string>
#include <utility>

#include "MainDlgU.h"

namespace vantrel {
namespace {

// OPOS result code, error locus and error response values that MsrErrorEvent compares against and
// answers with.
constexpr long OPOS_E_EXTENDED = 114;
constexpr long OPOS_EL_INPUT_DATA = 3;
constexpr long OPOS_ER_CONTINUEINPUT = 13;

// The control's string properties and their edits, in the order they are read.
constexpr std::pair<const char*, const char*> kSwipeFields[] = {
    {"Track1Data", "edTrack1"},   {"Track2Data", "edTrack2"},         {"ServiceCode", "edServiceCode"},
    {"Suffix", "edSuffix"},       {"AccountNumber", "edAccountNum"},  {"ExpirationDate", "edExpDate"},
    {"Title", "edTitle"},         {"FirstName", "edFirstName"},       {"MiddleInitial", "edMI"},
    {"Surname", "edLastName"},
};

}  // namespace

// Fills every swipe edit from the MSR control (tag 2) in kSwipeFields order, then sets
// DataEventEnabled again, because OPOS turns data events off after delivering one; without the Put
// no further swipe would be reported.
void TForm1::MsrDataEvent(long) {
    OposControl* control = ControlByTag(2);
    if (!control) return;
    for (const auto& [property, edit] : kSwipeFields) SetText(edit, control->Members().Get(property).AsString());
    control->Members().Put("DataEventEnabled", true);
}

void TForm1::MsrErrorEvent(long resultCode, long resultCodeExtended, long errorLocus, long& errorResponse) {
    Log("MSR Error #" + std::to_string(resultCode) + "/#" + std::to_string(resultCodeExtended) + "/#" +
        std::to_string(errorLocus));
    // Only an extended error in the input data gets CONTINUEINPUT. Every other error falls
    // through, discards the buffered input and re-enables data events.
    if (resultCode == OPOS_E_EXTENDED && errorLocus == OPOS_EL_INPUT_DATA) {
        errorResponse = OPOS_ER_CONTINUEINPUT;  // the data read before the error still comes
        return;
    }
    OposControl* control = ControlByTag(2);
    if (!control) return;
    control->Members().Call("ClearInput");
    control->Members().Put("DataEventEnabled", true);
}

void TForm1::chDecodeDataClick(int sender) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    const bool ticked = IsTicked(Def(sender).name);
    control->Members().Put("DecodeData", ticked);
    // Only the MSR (tag 2) also gets ParseDecodeData; any other control sharing this checkbox
    // handler gets DecodeData alone.
    if (tag == 2) control->Members().Put("ParseDecodeData", ticked);
}

void TForm1::btnNcrClearClick(int) {
    // Empties the same edits that MsrDataEvent fills.
    for (const auto& field : kSwipeFields) SetText(field.second, "");
}

}  // namespace vantrel
