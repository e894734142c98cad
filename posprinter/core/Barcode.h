#pragma once
// PrintBarCode as ESC/POS: GS h, GS w, GS H, ESC a and GS k in its length-prefixed form, all in
// one port call. A request the printer cannot print gives OPOS_E_ILLEGAL and no bytes.
#include <string>

#include "Bytes.h"

namespace posprinter {

struct BarcodeRequest {
    std::string data;  // bytes, after any nibble decoding
    bool symbolValues = false;  // Code 128 data given as symbol values (binary conversion)
    long symbology = 0;
    long height = 0;       // dots; 1..255, above is clamped to 255
    long width = 0;        // module width; 1 widens to 2, above 6 narrows to 6, below 1 is illegal
    long alignment = 0;    // PTR_BC_LEFT/CENTER/RIGHT, or a position (printed at the left)
    long textPosition = 0; // PTR_BC_TEXT_NONE/ABOVE/BELOW
};

// OPOS_SUCCESS with the bytes in `out`, else OPOS_E_ILLEGAL and `out` untouched.
long EncodeBarcode(const BarcodeRequest& request, Bytes& out);

}  // namespace posprinter
