#pragma once
// Scale property indices and values (our own index numbers).
#include "OposNumbers.h"

namespace opos {

enum ScaleProperty : long {
    PIDXScal_MaximumWeight = 5001,
    PIDXScal_WeightUnit = 5002,
};

enum ScaleWeightUnit : long { SCAL_WU_GRAM = 1 };

}  // namespace opos
