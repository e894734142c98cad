/*
 * Lists a key's value names or subkey names. ReadNames opens the key through OpenOrCreate,
 * creating it when it is missing, and ListNames then enumerates it index by index into a fresh
 * vector. That vector replaces the caller's list only when every step succeeded. The two public
 * routines differ only in the NameKind they pass down, and the first failing step is left in the
 * StatusSink.
 */
#include "RegKeyAccess.h"
#include "RegRead.h"

namespace vantrel {
namespace {

using regkey::StatusSink;

enum class NameKind { Value, SubKey };

// Opens the key, creating it when it is missing.
[[nodiscard]] bool OpenOrCreate(const std::string& section, unique_hkey& key, StatusSink& sink) {
    const std::string path = regkey::KeyPath(section);
    LONG rc = regkey::OpenKey(path, KEY_READ, key);
    if (rc == ERROR_SUCCESS) return true;
    // Only a missing key leads to creation. Any other refusal, such as denied access, is reported
    // as OpenKey, and no create is tried.
    if (rc != ERROR_FILE_NOT_FOUND) {
        sink.Fail(RegStep::OpenKey, rc, section);
        return false;
    }
    rc = regkey::CreateKey(path, KEY_READ, key);
    if (rc == ERROR_SUCCESS) return true;
    sink.Fail(RegStep::CreateKey, rc, section);
    return false;
}

LONG EnumName(HKEY key, NameKind kind, DWORD index, char* name, DWORD* length) noexcept {
    return kind == NameKind::Value
               ? RegEnumValueA(key, index, name, length, nullptr, nullptr, nullptr, nullptr)
               : RegEnumKeyExA(key, index, name, length, nullptr, nullptr, nullptr, nullptr);
}

LONG ListNames(HKEY key, NameKind kind, std::vector<std::string>& names) {
    DWORD longestSubKey = 0;
    DWORD longestValue = 0;
    LONG rc = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, &longestSubKey, nullptr,
                               nullptr, &longestValue, nullptr, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    // Lengths are in characters, the A names in bytes: the buffer grows when one does not fit.
    constexpr size_t kLargestBuffer = 1 << 16;
    // The starting size is the longest length the key reports, plus one byte for the terminating
    // NUL.
    std::vector<char> name(static_cast<size_t>(kind == NameKind::Value ? longestValue : longestSubKey) + 1);
    for (DWORD index = 0;;) {
        DWORD length = static_cast<DWORD>(name.size());
        rc = EnumName(key, kind, index, name.data(), &length);
        if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        // The same index is retried with a doubled buffer, for example 11, 22, 44 bytes. Once the
        // buffer reaches 65536 bytes it no longer grows, and ERROR_MORE_DATA is returned as the
        // failure.
        if (rc == ERROR_MORE_DATA && name.size() < kLargestBuffer) {
            name.resize(name.size() * 2);
            continue;
        }
        if (rc != ERROR_SUCCESS) return rc;
        // The length is taken as at most size - 1 characters, so the copy never reads past the
        // buffer.
        names.emplace_back(name.data(), length < name.size() ? length : name.size() - 1);
        // The index advances only after a name has been stored, so a retry reads the same entry
        // again.
        ++index;
    }
}

void ReadNames(const std::string& section, NameKind kind, std::vector<std::string>& list,
               RegStatus* status) {
    StatusSink sink(status);
    unique_hkey key;
    if (!OpenOrCreate(section, key, sink)) return;
    std::vector<std::string> names;
    const LONG rc = ListNames(key.get(), kind, names);
    if (rc != ERROR_SUCCESS) {
        sink.Fail(RegStep::ListNames, rc, section);
        return;
    }
    // A failure part way through the enumeration returns before this line, so the names already
    // collected are dropped and the caller's list stays as it was.
    list.swap(names);
}

}  // namespace

void RegReadValueNames(const std::string& section, std::vector<std::string>& list, RegStatus* status) {
    ReadNames(section, NameKind::Value, list, status);
}

void RegReadSubKeyNames(const std::string& section, std::vector<std::string>& list, RegStatus* status) {
    ReadNames(section, NameKind::SubKey, list, status);
}

}  // namespace vantrel
