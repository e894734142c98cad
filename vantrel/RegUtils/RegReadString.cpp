#include <cstring>
#include <vector>

#include "RegKeyAccess.h"
#include "RegRead.h"

namespace vantrel {
namespace {

using regkey::StatusSink;

bool IsString(DWORD type) noexcept { return type == REG_SZ || type == REG_EXPAND_SZ; }

// ERROR_SUCCESS with text, ERROR_FILE_NOT_FOUND, ERROR_DATATYPE_MISMATCH or the registry's error.
LONG ReadStringValue(HKEY key, const std::string& ident, std::string& text) {
    // The value may grow between asking its size and reading it: ask again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        LONG rc = RegQueryValueExA(key, ident.c_str(), nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS) return rc;
        if (!IsString(type)) return ERROR_DATATYPE_MISMATCH;
        // One spare NUL: stored strings need not end in one.
        std::vector<char> data(static_cast<size_t>(size) + 1, '\0');
        DWORD got = size;
        rc = RegQueryValueExA(key, ident.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) return rc;
        if (!IsString(type)) return ERROR_DATATYPE_MISMATCH;
        text.assign(data.data(), strnlen(data.data(), got < size ? got : size));
        return ERROR_SUCCESS;
    }
    return ERROR_MORE_DATA;
}

void WriteDefault(const std::string& section, const std::string& path, bool keyExists,
                  const std::string& ident, const std::string& value, StatusSink& sink) {
    unique_hkey key;
    LONG rc = regkey::CreateKey(path, KEY_SET_VALUE, key);
    if (rc != ERROR_SUCCESS) {
        if (keyExists)
            sink.Fail(RegStep::WriteValue, rc, section, ident);
        else
            sink.Fail(RegStep::CreateKey, rc, section);
        return;
    }
    if (value.size() >= MAXDWORD) {
        sink.Fail(RegStep::WriteValue, ERROR_INVALID_PARAMETER, section, ident);
        return;
    }
    rc = RegSetValueExA(key.get(), ident.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1));
    if (rc != ERROR_SUCCESS) sink.Fail(RegStep::WriteValue, rc, section, ident);
}

}  // namespace

std::string RegReadString(const std::string& section, const std::string& ident,
                          const std::string& defaultValue, RegStatus* status) {
    StatusSink sink(status);
    const std::string path = regkey::KeyPath(section);
    unique_hkey key;
    LONG rc = regkey::OpenKey(path, KEY_QUERY_VALUE, key);
    const bool keyExists = rc == ERROR_SUCCESS;
    if (keyExists) {
        std::string text;
        rc = ReadStringValue(key.get(), ident, text);
        key.reset();
        // An existing value, even one equal to the default, is left alone: rewriting it
        // would turn a REG_EXPAND_SZ into a REG_SZ and needs write access for nothing.
        if (rc == ERROR_SUCCESS) return text;
        if (rc == ERROR_DATATYPE_MISMATCH) {
            sink.Fail(RegStep::WrongType, rc, section, ident);
            return defaultValue;
        }
        if (rc != ERROR_FILE_NOT_FOUND) {  // there may be data there: do not write over it
            sink.Fail(RegStep::ReadValue, rc, section, ident);
            return defaultValue;
        }
    } else if (rc != ERROR_FILE_NOT_FOUND) {
        sink.Fail(RegStep::OpenKey, rc, section);
        return defaultValue;
    }
    WriteDefault(section, path, keyExists, ident, defaultValue, sink);
    return defaultValue;
}

}  // namespace vantrel
