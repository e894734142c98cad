#pragma once
// Magnetic stripe reader property indices and values (our own index numbers).
#include "OposNumbers.h"

namespace opos {

enum MsrProperty : long {
    PIDXMsr_DecodeData = 3001,
    PIDXMsr_ParseDecodeData = 3002,
    PIDXMsr_TracksToRead = 3003,

    PIDXMsr_Track1Data = PIDX_STRING + 3001,
    PIDXMsr_Track2Data = PIDX_STRING + 3002,
    PIDXMsr_Track3Data = PIDX_STRING + 3003,
    PIDXMsr_Track4Data = PIDX_STRING + 3004,
    PIDXMsr_AccountNumber = PIDX_STRING + 3005,
    PIDXMsr_ExpirationDate = PIDX_STRING + 3006,
    PIDXMsr_ServiceCode = PIDX_STRING + 3007,
    PIDXMsr_Title = PIDX_STRING + 3008,
    PIDXMsr_FirstName = PIDX_STRING + 3009,
    PIDXMsr_MiddleInitial = PIDX_STRING + 3010,
    PIDXMsr_Surname = PIDX_STRING + 3011,
    PIDXMsr_Suffix = PIDX_STRING + 3012,
};

// TracksToRead: a bit per track.
enum MsrTracks : long { MSR_TR_1 = 1, MSR_TR_2 = 2, MSR_TR_3 = 4, MSR_TR_1_2 = 3, MSR_TR_1_2_3 = 7 };

}  // namespace opos
