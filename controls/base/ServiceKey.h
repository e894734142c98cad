#pragma once
// The service object an OPOS device key names: the default value of
// HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<device class>\<device name>, a ProgID.
#include <string>

namespace controls {

// OPOS_SUCCESS with the ProgID; OPOS_E_NOEXIST when there is no such key (an empty name or one
// reaching into another key included); OPOS_E_NOSERVICE when the key names no ProgID.
long ServiceProgId(const std::wstring& deviceClass, const std::wstring& deviceName, std::wstring* progId);

}  // namespace controls
