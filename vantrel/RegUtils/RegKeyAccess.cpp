/*
 * Normalises section paths and opens or creates keys below HKEY_LOCAL_MACHINE, filling the
 * caller's unique_hkey through put().
 */
#include "RegKeyAccess.h"

namespace vantrel::regkey {

std::string KeyPath(const std::string& section) {
    size_t begin = 0;
    size_t end = section.size();
    while (begin < end && section[begin] == '\\') ++begin;
    while (end > begin && section[end - 1] == '\\') --end;
    return section.substr(begin, end - begin);
}

LONG OpenKey(const std::string& path, REGSAM access, unique_hkey& key) noexcept {
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, key.put());
}

LONG CreateKey(const std::string& path, REGSAM access, unique_hkey& key) noexcept {
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           access, nullptr, key.put(), nullptr);
}

}  // namespace vantrel::regkey
