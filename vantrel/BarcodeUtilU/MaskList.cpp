/*
 * Builds a mask list from a flat list of settings, keeping their order.
 */
#include "BarcodeUtilU.h"

namespace vantrel {

BarcodeMaskList BarcodeMaskListFromItems(const std::vector<std::string>& items) {
    BarcodeMaskList list;
    list.reserve(items.size() / 2);
    // The i + 1 bound drops an unpaired last code, so five items give two entries.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        int code = 0;
        if (!ParseInt(items[i], code)) code = 0;
        list.push_back(BarcodeMask{code, items[i + 1]});
    }
    return list;
}

}  // namespace vantrel
