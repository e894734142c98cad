// The scanner page's barcode masks in the terminal registry: every named barcode type has an
// input and a lookup entry, and the form's lists hold them as flat pairs of code and mask.
#include <string>
#include <vector>

#include "BarcodeUtilU.h"
#include "MainDlgU.h"
#include "RegUtils.h"

namespace vantrel {
namespace {

constexpr char kInputMaskKey[] = "IO\\Scaner\\BarcodeInputMask";
constexpr char kLookupMaskKey[] = "IO\\Scaner\\BarcodeLookupMask";

}  // namespace

void TForm1::EnsureBarcodeMaskEntries() {
    for (int code = 101; code <= 120; ++code) {
        const std::string name = BarcodeTypeName(code);
        if (name.empty()) continue;
        for (const char* key : {kInputMaskKey, kLookupMaskKey}) {
            RegStatus status;
            (void)RegReadString(terminalRoot_ + key, name, "", &status);
            if (!status.ok()) Log(RegStatusText(status));
        }
    }
}

void TForm1::LoadBarcodeMasks() {
    InputMasks.clear();
    LookupMasks.clear();
    for (auto [key, list] : {std::pair{kInputMaskKey, &InputMasks}, std::pair{kLookupMaskKey, &LookupMasks}}) {
        const std::string section = terminalRoot_ + key;
        std::vector<std::string> names;
        RegStatus status;
        RegReadValueNames(section, names, &status);
        if (!status.ok()) Log(RegStatusText(status));
        for (const std::string& name : names) {
            list->push_back(std::to_string(BarcodeTypeCode(name)));
            list->push_back(RegReadString(section, name, "", &status));
            if (!status.ok()) Log(RegStatusText(status));
        }
    }
}

}  // namespace vantrel
