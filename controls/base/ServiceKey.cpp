#include "ServiceKey.h"

#include <windows.h>

#include "OposNumbers.h"
#include "unique_resource.h"

namespace controls {
namespace {
constexpr wchar_t kServiceRoot[] = L"SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
constexpr DWORD kMaxProgId = 256;  // a ProgID has at most 39 characters
}  // namespace

long ServiceProgId(const std::wstring& deviceClass, const std::wstring& deviceName, std::wstring* progId) {
    progId->clear();
    // A device is one key below its class: no empty name, no path of keys.
    if (deviceName.empty() || deviceName.find(L'\\') != std::wstring::npos) return opos::OPOS_E_NOEXIST;
    unique_hkey key;
    const std::wstring path = kServiceRoot + deviceClass + L"\\" + deviceName;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return opos::OPOS_E_NOEXIST;
    wchar_t text[kMaxProgId] = {};
    DWORD size = sizeof text;
    if (::RegGetValueW(key.get(), nullptr, nullptr, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS ||
        text[0] == L'\0')
        return opos::OPOS_E_NOSERVICE;
    *progId = text;
    return opos::OPOS_SUCCESS;
}

}  // namespace controls
