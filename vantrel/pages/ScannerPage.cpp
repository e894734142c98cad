// Scanner page: each label as scanned, as the control decoded it, and as the terminal's
// barcode masks convert it.
#include <string>

#include "BarcodeUtilU.h"
#include "MainDlgU.h"

namespace vantrel {
namespace {

constexpr const char* kScanFields[] = {"edScanInfo", "edScanDataLabel", "edScanDataType", "edScanDataTypeName",
                                       "edConvData"};

}  // namespace

void TForm1::ScannerDataEvent(long) {
    OposControl* control = ControlByTag(5);
    if (!control) return;
    const MemberCalls& scanner = control->Members();
    LoadBarcodeMasks();  // a mask edited in the registry counts from this scan on
    std::string data = scanner.Get("ScanData").AsString();
    int type = static_cast<int>(scanner.Get("ScanDataType").AsLong());
    SetText("edScanInfo", scanner.Get("ScanData").AsString());
    SetText("edScanDataLabel", scanner.Get("ScanDataLabel").AsString());
    SetText("edScanDataType", std::to_string(scanner.Get("ScanDataType").AsLong()));
    SetText("edScanDataTypeName", BarcodeTypeName(static_cast<int>(scanner.Get("ScanDataType").AsLong())));
    std::string addOn;
    (void)ConvertBarcode(data, type, BarcodeMaskListFromItems(InputMasks), BarcodeMaskListFromItems(LookupMasks),
                         addOn, false);  // on failure data stays as scanned
    SetText("edConvData", data);
    if (!scanner.Get("DecodeData").AsBool()) {
        SetText("edScanDataType", std::to_string(type));
        SetText("edScanDataTypeName", BarcodeTypeName(type));
    }
    scanner.Put("DataEventEnabled", true);
}

void TForm1::ScannerErrorEvent(long resultCode, long resultCodeExtended, long errorLocus, long&) {
    Log("Scanner Error #" + std::to_string(resultCode) + "/#" + std::to_string(resultCodeExtended) + "/#" +
        std::to_string(errorLocus));
    if (OposControl* control = ControlByTag(5)) control->Members().Put("DataEventEnabled", true);
}

void TForm1::btnScanClearClick(int) {
    for (const char* field : kScanFields) SetText(field, "");
}

}  // namespace vantrel
