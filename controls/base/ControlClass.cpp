#include "ControlClass.h"

#include <cwchar>

namespace controls {

const Member* ControlClass::Find(const wchar_t* name) const noexcept {
    if (!name) return nullptr;
    for (size_t i = 0; i < memberCount; ++i)
        if (_wcsicmp(members[i].name, name) == 0) return &members[i];
    return nullptr;
}

}  // namespace controls
