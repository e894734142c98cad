/*
 * Gives each registry test its own key under HKLM and removes that key in SetUp and TearDown. Its
 * helpers create keys, make a key read-only, and store or read values as raw bytes, all on paths
 * built by Key. WideBytes builds the UTF-16 data the tests compare against.
 */
#include "RegistryFixture.h"

#include <sddl.h>

#include <vector>

#include "unique_resource.h"

namespace vantrel::testing {
namespace {

// Parent of every test key; TearDown also tries to remove it.
constexpr char kTestRoot[] = "SOFTWARE\\PosKitTest";

// Widens each char to one UTF-16 unit, which matches ASCII text.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

std::string WideBytes(const std::string& ascii, bool terminated) {
    std::string bytes;
    // Each character becomes its low byte followed by a zero byte, so "ab" gives 61 00 62 00, and
    // then 00 00 when terminated.
    for (char c : ascii) bytes += {c, '\0'};
    if (terminated) bytes += std::string(2, '\0');
    return bytes;
}

void RegistryTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name joins the gtest suite and test names, so each test, and each parameterized case,
    // gets its own key.
    key_ = std::string(kTestRoot) + "\\RegUtils." + info->test_suite_name() + "." + info->name();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
}

void RegistryTest::TearDown() {
    const LONG rc = RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    // Not-found is accepted because a test may never create its key.
    EXPECT_TRUE(rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) << "removing " << key_ << ": " << rc;
    // Goes only when no other test's key is left in it.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTestRoot);
}

std::string RegistryTest::Key(const std::string& below) const {
    // An empty below names the test's key itself, with no trailing backslash.
    return below.empty() ? key_ : key_ + "\\" + below;
}

void RegistryTest::MakeKey(const std::string& below, DWORD options) {
    unique_hkey key;
    const LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(Key(below)).c_str(), 0, nullptr, options,
                                    KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
    ASSERT_EQ(rc, ERROR_SUCCESS) << "creating " << Key(below);
}

void RegistryTest::MakeReadOnly(const std::string& below) {
    unique_hkey key;
    // Opened with full access before the change, so the handle may still set the DACL.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(Key(below)).c_str(), 0, KEY_ALL_ACCESS, key.put()),
              ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                     &descriptor, nullptr))
        << GetLastError();
    const LONG rc = RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor);
    // The descriptor is freed before the result is checked, so a failing assertion leaks nothing.
    LocalFree(descriptor);
    ASSERT_EQ(rc, ERROR_SUCCESS);
}

void RegistryTest::SetRaw(const std::string& below, const std::string& name, DWORD type,
                          const std::string& bytes) {
    unique_hkey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(Key(below)).c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    // RegSetValueExW adds a string's missing terminator when it finds one just past the
    // data: a guard that is no NUL keeps the bytes as given.
    const std::string guarded = bytes + "\x7f\x7f";
    ASSERT_EQ(RegSetValueExW(key.get(), Wide(name).c_str(), 0, type,
                             reinterpret_cast<const BYTE*>(guarded.data()), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS)
        << name;
}

RawValue RegistryTest::ReadRaw(const std::string& below, const std::string& name) const {
    RawValue raw;
    unique_hkey key;
    raw.error = RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(Key(below)).c_str(), 0, KEY_QUERY_VALUE, key.put());
    if (raw.error != ERROR_SUCCESS) return raw;
    DWORD size = 0;
    // The first query only learns the type and the size of the data.
    raw.error = RegQueryValueExW(key.get(), Wide(name).c_str(), nullptr, &raw.type, nullptr, &size);
    if (raw.error != ERROR_SUCCESS) return raw;
    // One spare byte, so the buffer is not empty even for a value with no data.
    std::vector<char> data(size + 1);
    raw.error = RegQueryValueExW(key.get(), Wide(name).c_str(), nullptr, &raw.type,
                                 reinterpret_cast<BYTE*>(data.data()), &size);
    // The size is taken from the second query, which writes the number of bytes actually returned.
    raw.bytes.assign(data.data(), size);
    return raw;
}

bool RegistryTest::KeyExists(const std::string& below) const {
    unique_hkey key;
    // The key counts as existing only if it opens for querying.
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(Key(below)).c_str(), 0, KEY_QUERY_VALUE, key.put()) ==
           ERROR_SUCCESS;
}

}  // namespace vantrel::testing
