#pragma once
// Line display property indices and values (our own index numbers, beside OposNumbers.h).
#include "OposNumbers.h"

namespace opos {

enum LineDisplayProperty : long {
    PIDXDisp_CursorRow = 2001,
    PIDXDisp_CursorColumn = 2002,
    PIDXDisp_Rows = 2003,
    PIDXDisp_Columns = 2004,
    PIDXDisp_CharacterSet = 2005,
    PIDXDisp_CharacterSetList = PIDX_STRING + 2001,
};

// DisplayText attributes.
enum DisplayTextAttribute : long { DISP_DT_NORMAL = 0, DISP_DT_BLINK = 1 };

}  // namespace opos
