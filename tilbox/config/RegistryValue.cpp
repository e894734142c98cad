#include "RegistryValue.h"

#include <vector>

namespace tilbox {

LONG ReadDwordValue(HKEY key, const char* name, DWORD& value) noexcept {
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    LONG error = ::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    // Larger than a DWORD (234, ERROR_MORE_DATA): the registry's own answer is the one logged.
    if (error != ERROR_SUCCESS) return error;
    if (type != REG_DWORD || size != sizeof(data)) return ERROR_INVALID_DATA;
    value = data;
    return ERROR_SUCCESS;
}

TextRead ReadTextValue(HKEY key, const char* name, std::string& text) {
    DWORD type = 0;
    DWORD size = 0;
    LONG error = ::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    if (error != ERROR_SUCCESS) return {TextRead::QueryFailed, error};
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {TextRead::QueryFailed, ERROR_INVALID_DATA};
    if (size == 0) return {TextRead::NoData, ERROR_SUCCESS};

    // One byte more than stored, so a text saved without its NUL is caught, not overrun.
    std::vector<char> buffer(size + 1, '\x01');
    DWORD readSize = size;
    error = ::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &readSize);
    if (error != ERROR_SUCCESS) return {TextRead::ReadFailed, error};
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {TextRead::ReadFailed, ERROR_INVALID_DATA};
    if (readSize == 0 || buffer[readSize - 1] != '\0') return {TextRead::ReadFailed, ERROR_INVALID_DATA};
    text.assign(buffer.data());  // a C string: up to the first NUL
    return {TextRead::Read, ERROR_SUCCESS};
}

}  // namespace tilbox
