#pragma once
// Scanner property indices and the barcode types of ScanDataType (our own index numbers).
#include "OposNumbers.h"

namespace opos {

enum ScannerProperty : long {
    PIDXScan_DecodeData = 4001,
    PIDXScan_ScanDataType = 4002,

    PIDXScan_ScanData = PIDX_STRING + 4001,
    PIDXScan_ScanDataLabel = PIDX_STRING + 4002,
};

// ScanDataType values.
enum ScanDataTypeValue : long {
    OPOS_BC_UNKNOWN = 0,
    OPOS_BC_UPCA = 101,
    OPOS_BC_UPCE = 102,
    OPOS_BC_EAN8 = 103,
    OPOS_BC_EAN13 = 104,
    OPOS_BC_CODE128 = 110,
    OPOS_BC_EAN128 = 120,
};

}  // namespace opos
