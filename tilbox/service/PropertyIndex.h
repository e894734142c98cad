#pragma once
// OPOS property indices the control object passes to Get/SetProperty*, and the standard values
// this service reports for them; the numbers are the kit's shared ones.
#include "OposNumbers.h"

namespace tilbox {

using namespace opos;

}  // namespace tilbox
