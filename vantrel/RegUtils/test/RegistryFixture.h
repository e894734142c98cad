#pragma once
// Each registry test works under its own key, HKLM\SOFTWARE\PosKitTest\RegUtils.<test>,
// removed before and after. Keys and values are made and checked through the W API, as raw
// bytes: a test can store what the routines under test would never write, and Wine's A
// variants, which refuse paths of about 260 characters and more, do not get in the way.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace vantrel::testing {

struct RawValue {
    LONG error = ERROR_FILE_NOT_FOUND;  // of the query
    DWORD type = REG_NONE;
    std::string bytes;
};

// "abc" as UTF-16 bytes, with or without the terminating NUL.
std::string WideBytes(const std::string& ascii, bool terminated = true);

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's key, or a key below it.
    std::string Key(const std::string& below = {}) const;

    // Creates the key below the test's key (REG_OPTION_VOLATILE or not).
    void MakeKey(const std::string& below, DWORD options = REG_OPTION_NON_VOLATILE);
    // Lets everyone only read the key: no value can be set in it any more.
    void MakeReadOnly(const std::string& below);
    void SetRaw(const std::string& below, const std::string& name, DWORD type, const std::string& bytes);
    RawValue ReadRaw(const std::string& below, const std::string& name) const;
    bool KeyExists(const std::string& below) const;

private:
    std::string key_;
};

}  // namespace vantrel::testing
