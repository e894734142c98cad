/*
 * Defines the POS printer's property indices and argument values as long-based enums, beside the
 * common numbers of OposNumbers.h.
 */
#pragma once
// The POS printer's numbers: its property indices (in the ranges OposNumbers.h keeps for a
// device class: numbers from 1001, capabilities from 1501, strings PIDX_STRING + 1001) and the
// values its methods take.
#include "OposNumbers.h"

namespace opos {

// Capability indices skip 1504. String indices sit at PIDX_STRING and above, far over every number
// index.
enum PosPrinterPropertyIndex : long {
    PIDXPtr_AsyncMode = 1001,
    PIDXPtr_CharacterSet = 1002,
    PIDXPtr_CoverOpen = 1003,
    PIDXPtr_ErrorStation = 1004,
    PIDXPtr_FlagWhenIdle = 1005,
    PIDXPtr_MapMode = 1006,
    PIDXPtr_RecLetterQuality = 1007,
    PIDXPtr_RecLineChars = 1008,
    PIDXPtr_RecLineHeight = 1009,
    PIDXPtr_RecLineSpacing = 1010,
    PIDXPtr_RecLineWidth = 1011,
    PIDXPtr_RecEmpty = 1012,
    PIDXPtr_RecNearEnd = 1013,
    PIDXPtr_RecLinesToPaperCut = 1014,

    PIDXPtr_CapConcurrentJrnRec = 1501,
    PIDXPtr_CapCoverSensor = 1502,
    PIDXPtr_CapTransaction = 1503,
    PIDXPtr_CapJrnPresent = 1505,
    PIDXPtr_CapSlpPresent = 1506,
    PIDXPtr_CapRecPresent = 1507,
    PIDXPtr_CapRecBarCode = 1508,
    PIDXPtr_CapRecBitmap = 1509,
    PIDXPtr_CapRecBold = 1510,
    PIDXPtr_CapRecDhigh = 1511,
    PIDXPtr_CapRecDwide = 1512,
    PIDXPtr_CapRecPapercut = 1513,
    PIDXPtr_CapRecUnderline = 1514,
    PIDXPtr_CapRecEmptySensor = 1515,
    PIDXPtr_CapRecNearEndSensor = 1516,

    PIDXPtr_CharacterSetList = PIDX_STRING + 1001,
    PIDXPtr_RecLineCharsList = PIDX_STRING + 1002,
    PIDXPtr_RecBarCodeRotationList = PIDX_STRING + 1003,
};

// Stations are distinct single bits: 1, 2 and 4.
enum PrinterStation : long { PTR_S_JOURNAL = 1, PTR_S_RECEIPT = 2, PTR_S_SLIP = 4 };

enum PrinterMapMode : long { PTR_MM_DOTS = 1 };

// PrintBarCode alignment and text position; SetBitmap/PrintBitmap width and alignment.
enum PrinterBarcodeAlignment : long { PTR_BC_LEFT = -1, PTR_BC_CENTER = -2, PTR_BC_RIGHT = -3 };
enum PrinterBarcodeText : long { PTR_BC_TEXT_NONE = -11, PTR_BC_TEXT_ABOVE = -12, PTR_BC_TEXT_BELOW = -13 };
// PTR_BM_ASIS shares the value -11 with PTR_BC_TEXT_NONE. They are separate enums for separate
// arguments.
enum PrinterBitmapWidth : long { PTR_BM_ASIS = -11 };
enum PrinterBitmapAlignment : long { PTR_BM_LEFT = -1, PTR_BM_CENTER = -2, PTR_BM_RIGHT = -3 };

// 11 starts holding output for a transaction and 12 releases it, as the page's TransactionPrint
// log lines show.
enum PrinterTransactionControl : long { PTR_TP_TRANSACTION = 11, PTR_TP_NORMAL = 12 };

// Every value shared with ScanDataTypeValue in OposScanner.h matches: 101 to 104, 110 and 120.
enum PrinterSymbology : long {
    PTR_BCS_UPCA = 101,
    PTR_BCS_UPCE = 102,
    PTR_BCS_EAN8 = 103,
    PTR_BCS_EAN13 = 104,
    PTR_BCS_TF = 105,
    PTR_BCS_ITF = 106,
    PTR_BCS_Codabar = 107,
    PTR_BCS_Code39 = 108,
    PTR_BCS_Code93 = 109,
    PTR_BCS_Code128 = 110,
    PTR_BCS_EAN128 = 120,
};

}  // namespace opos
