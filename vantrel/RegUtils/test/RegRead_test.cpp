/*
 * Drives the registry readers against real keys under HKLM, each test in the fixture's own key.
 * The readers are RegReadString, RegReadValueNames and RegReadSubKeyNames. The tests cover a
 * missing setting that gets its default written, a stored string that is returned untouched, and a
 * non-string value that yields the default with a WrongType status. They also cover listings of
 * value and subkey names, path spelling with extra backslashes, and refusals that leave outputs as
 * they were and report the failed step through RegStatus and RegStatusText.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegRead.h"
#include "RegistryFixture.h"

namespace vantrel {

// Found by argument-dependent lookup, so it lives beside RegStatus.
std::ostream& operator<<(std::ostream& os, const RegStatus& status) {
    // The step prints as its number, so a failing expectation shows step, error code, section and
    // ident together.
    return os << "{step " << static_cast<int>(status.step) << ", error " << status.error << ", \""
              << status.section << "\", \"" << status.ident << "\"}";
}

namespace {

using testing::RawValue;
using testing::RegistryTest;
using testing::WideBytes;
using Names = std::vector<std::string>;

// The four bytes of the DWORD in memory order, ready to be stored as raw REG_DWORD or REG_QWORD
// data.
std::string Dword(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// --- RegReadString: a missing setting is written with its default -----------------------

struct MissingCase {
    const char* name;
    // Both existingKey and storedIn are relative to the test's key; storedIn is the path without
    // the trailing backslashes the section may carry.
    const char* existingKey;  // created before, below the test's key; "" for none
    const char* section;      // below the test's key, as the caller passes it
    const char* ident;
    const char* defaultValue;
    const char* storedIn;  // where the value must end up
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingSetting : public RegistryTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSetting, GetsItsDefaultWritten) {
    const MissingCase& c = GetParam();
    // Only some cases create the key beforehand, so both "key missing" and "value missing" are
    // covered.
    if (*c.existingKey != '\0') MakeKey(c.existingKey);
    RegStatus status;
    EXPECT_EQ(RegReadString(Key(c.section), c.ident, c.defaultValue, &status), c.defaultValue);
    EXPECT_TRUE(status.ok()) << status;

    // The default must land as REG_SZ with the UTF-16 bytes of the default and a terminating NUL.
    const RawValue stored = ReadRaw(c.storedIn, c.ident);
    EXPECT_EQ(stored.error, ERROR_SUCCESS);
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored.bytes, WideBytes(c.defaultValue));
    // Asked again, the setting now exists.
    EXPECT_EQ(RegReadString(Key(c.section), c.ident, "other", &status), c.defaultValue);
    EXPECT_TRUE(status.ok()) << status;
}

// Trailing backslashes name the same key: "A\B\\" with ident "v" ends up as value v of key A\B. An
// empty ident with "Masks\" writes the key's unnamed value.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingSetting,
    ::testing::Values(
        MissingCase{"key and parents missing, trailing backslash", "", "IO\\Scaner\\BarcodeInputMask\\",
                    "EAN13", "", "IO\\Scaner\\BarcodeInputMask"},
        MissingCase{"key exists, value missing", "Masks", "Masks", "AddOn", "12#", "Masks"},
        MissingCase{"the key's unnamed value", "Masks", "Masks\\", "", "x", "Masks"},
        MissingCase{"several trailing backslashes", "", "A\\B\\\\", "v", "d d", "A\\B"}));

// --- RegReadString: an existing string is returned and left as it is --------------------

struct StoredCase {
    const char* name;
    DWORD type;
    // Raw bytes as SetRaw stores them, with no terminator added.
    std::string bytes;  // as stored, UTF-16
    const char* defaultValue;
    std::string expected;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredString : public RegistryTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredString, IsReturnedAndNotRewritten) {
    const StoredCase& c = GetParam();
    // Stored through the fixture as exact bytes, so odd sizes and missing terminators reach the
    // reader.
    SetRaw("S", "v", c.type, c.bytes);
    RegStatus status;
    EXPECT_EQ(RegReadString(Key("S"), "v", c.defaultValue, &status), c.expected);
    EXPECT_TRUE(status.ok()) << status;

    const RawValue after = ReadRaw("S", "v");
    // Type and bytes must be unchanged after the read; a REG_EXPAND_SZ that RegReadString had
    // rewritten would now be REG_SZ.
    EXPECT_EQ(after.type, c.type);
    EXPECT_EQ(after.bytes, c.bytes);
}

// For "odd byte count", seven bytes hold three whole UTF-16 units and one stray byte, and the
// result is "abc". An empty REG_SZ, with or without data, is a value and beats the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredString,
    ::testing::Values(
        StoredCase{"other data", REG_SZ, WideBytes("abc"), "", "abc"},
        StoredCase{"compared case-sensitively", REG_SZ, WideBytes("abc"), "ABC", "abc"},
        StoredCase{"empty string is a value", REG_SZ, WideBytes(""), "dflt", ""},
        StoredCase{"no data at all", REG_SZ, "", "dflt", ""},
        StoredCase{"expand string not expanded", REG_EXPAND_SZ, WideBytes("%SystemRoot%\\x"), "",
                   "%SystemRoot%\\x"},
        // A rewrite of the default would have turned it into REG_SZ.
        StoredCase{"expand string equal to the default", REG_EXPAND_SZ, WideBytes("%TEMP%"), "%TEMP%",
                   "%TEMP%"},
        StoredCase{"no terminating NUL", REG_SZ, WideBytes("abc", false), "", "abc"},
        StoredCase{"odd byte count", REG_SZ, WideBytes("abc", false) + "d", "", "abc"},
        StoredCase{"stops at an embedded NUL", REG_SZ, WideBytes(std::string("ab\0cd", 5)), "", "ab"},
        StoredCase{"long string", REG_SZ, WideBytes(std::string(100000, 'q')), "",
                   std::string(100000, 'q')}));

// --- RegReadString: a value of another type reads as missing and is kept -----------------

struct OtherTypeCase {
    const char* name;
    DWORD type;
    std::string bytes;
};

void PrintTo(const OtherTypeCase& c, std::ostream* os) { *os << c.name; }

class NonStringValue : public RegistryTest, public ::testing::WithParamInterface<OtherTypeCase> {};

TEST_P(NonStringValue, GivesTheDefaultAndIsLeftUntouched) {
    const OtherTypeCase& c = GetParam();
    SetRaw("S", "EAN13", c.type, c.bytes);
    RegStatus status;
    // The section keeps its trailing backslash in the status: it is reported as the caller passed
    // it.
    EXPECT_EQ(RegReadString(Key("S\\"), "EAN13", "dflt", &status), "dflt");
    EXPECT_EQ(status.step, RegStep::WrongType) << status;
    EXPECT_EQ(status.error, ERROR_DATATYPE_MISMATCH);
    EXPECT_EQ(status.section, Key("S\\"));
    EXPECT_EQ(status.ident, "EAN13");

    const RawValue after = ReadRaw("S", "EAN13");
    EXPECT_EQ(after.type, c.type);
    EXPECT_EQ(after.bytes, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonStringValue,
    ::testing::Values(OtherTypeCase{"dword", REG_DWORD, Dword(0x12345678)},
                      OtherTypeCase{"qword", REG_QWORD, Dword(1) + Dword(2)},
                      OtherTypeCase{"binary", REG_BINARY, std::string("\x01\x00\x02", 3)},
                      OtherTypeCase{"multi string", REG_MULTI_SZ, WideBytes("a") + WideBytes("")},
                      OtherTypeCase{"none", REG_NONE, ""}));

// --- Listings ---------------------------------------------------------------------------

class ValueNames : public RegistryTest {};

TEST_F(ValueNames, MissingKeyIsCreatedAndListsNothing) {
    // The list starts non-empty, so the test shows it is replaced and not appended to.
    Names list{"stale"};
    RegStatus status;
    RegReadValueNames(Key("New\\Deeper\\"), list, &status);
    EXPECT_TRUE(status.ok()) << status;
    EXPECT_EQ(list, Names{});
    // Listing a missing key creates it, as reading a missing string does.
    EXPECT_TRUE(KeyExists("New\\Deeper"));
}

TEST_F(ValueNames, ListsEveryValueButNoSubkey) {
    // Created in sorted order, which is also the order Wine enumerates them in.
    const std::string longest(16383, 'v');  // the longest name the registry takes
    SetRaw("M", "", REG_SZ, WideBytes("unnamed"));
    SetRaw("M", "AddOn", REG_SZ, WideBytes(""));
    SetRaw("M", "EAN13", REG_SZ, WideBytes("###"));
    SetRaw("M", "EAN13_DEF#1", REG_EXPAND_SZ, WideBytes(""));
    SetRaw("M", "N", REG_DWORD, Dword(7));
    SetRaw("M", longest, REG_SZ, WideBytes(""));
    MakeKey("M\\Sub");

    Names list{"stale"};
    RegStatus status;
    RegReadValueNames(Key("M\\"), list, &status);
    EXPECT_TRUE(status.ok()) << status;
    // The unnamed value is listed as "", and the REG_DWORD value N is listed too: names of every
    // type appear, but the subkey Sub does not.
    EXPECT_EQ(list, (Names{"", "AddOn", "EAN13", "EAN13_DEF#1", "N", longest}));
}

class SubKeyNames : public RegistryTest {};

TEST_F(SubKeyNames, MissingKeyIsCreatedAndListsNothing) {
    Names list{"stale"};
    RegStatus status;
    RegReadSubKeyNames(Key("CashDrawer"), list, &status);
    EXPECT_TRUE(status.ok()) << status;
    EXPECT_EQ(list, Names{});
    EXPECT_TRUE(KeyExists("CashDrawer"));
}

TEST_F(SubKeyNames, ListsDirectSubkeysOnly) {
    const std::string longName(250, 'k');
    // Nested lies two levels down, so only Drawer1 and the two other direct subkeys are expected.
    MakeKey("Scanner\\Drawer1\\Nested");
    MakeKey("Scanner\\Drawer 2");
    MakeKey("Scanner\\" + longName);
    SetRaw("Scanner", "NotAKey", REG_SZ, WideBytes("x"));

    Names list;
    RegStatus status;
    RegReadSubKeyNames(Key("Scanner\\"), list, &status);
    EXPECT_TRUE(status.ok()) << status;
    // "Drawer 2" sorts before "Drawer1" because a space (0x20) comes before '1' (0x31).
    EXPECT_EQ(list, (Names{"Drawer 2", "Drawer1", longName}));
}

class KeyPaths : public RegistryTest {};

TEST_F(KeyPaths, LeadingAndTrailingBackslashesNameTheSameKey) {
    // A leading backslash and a trailing one around the test's key path still name the key P.
    const std::string fromRoot = "\\" + Key("P") + "\\";
    RegStatus status;
    EXPECT_EQ(RegReadString(fromRoot, "v", "d", &status), "d");
    EXPECT_TRUE(status.ok()) << status;
    EXPECT_EQ(ReadRaw("P", "v").bytes, WideBytes("d"));

    Names list;
    RegReadValueNames(fromRoot, list, &status);
    EXPECT_TRUE(status.ok()) << status;
    EXPECT_EQ(list, Names{"v"});
    // The list still holds {"v"} from the call before; the result shows it is replaced with {"P"}.
    RegReadSubKeyNames("\\" + Key() + "\\", list, &status);
    EXPECT_TRUE(status.ok()) << status;
    EXPECT_EQ(list, Names{"P"});
}

// --- Refusals: reported, defaults kept, nothing written ---------------------------------

class Refusal : public RegistryTest {};

TEST_F(Refusal, ReadOnlyKeyStillReadsButRefusesTheDefault) {
    SetRaw("Locked", "EAN13", REG_SZ, WideBytes("kept"));
    // From here on values can be read from Locked but not written.
    MakeReadOnly("Locked");

    RegStatus status;
    EXPECT_EQ(RegReadString(Key("Locked"), "AddOn", "dflt", &status), "dflt");
    EXPECT_EQ(status.step, RegStep::WriteValue) << status;
    EXPECT_EQ(status.error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(status.ident, "AddOn");
    const std::string expectedText =
        "cannot write value \"AddOn\" of key HKLM\\" + Key("Locked") + ": error 5";
    // A position of 0 from rfind(text, 0) means the status text starts with the expected text;
    // more text may follow it.
    EXPECT_EQ(RegStatusText(status).rfind(expectedText, 0), 0u) << RegStatusText(status);
    // The refused default leaves no value behind.
    EXPECT_EQ(ReadRaw("Locked", "AddOn").error, ERROR_FILE_NOT_FOUND);

    // Reading needs no write access; the status of the earlier call is cleared.
    EXPECT_EQ(RegReadString(Key("Locked"), "EAN13", "dflt", &status), "kept");
    EXPECT_TRUE(status.ok()) << status;
    Names list;
    RegReadValueNames(Key("Locked"), list, &status);
    EXPECT_TRUE(status.ok()) << status;
    EXPECT_EQ(list, Names{"EAN13"});
}

// Wine grants a new subkey below a read-only key; a lasting key below a volatile one is
// refused by Windows and Wine alike.
TEST_F(Refusal, KeyThatCannotBeCreated) {
    // Creating a lasting key below this volatile key is what makes the readers fail at the
    // CreateKey step.
    MakeKey("Volatile", REG_OPTION_VOLATILE);
    const std::string section = Key("Volatile\\Missing\\");

    RegStatus status;
    EXPECT_EQ(RegReadString(section, "EAN13", "dflt", &status), "dflt");
    EXPECT_EQ(status.step, RegStep::CreateKey) << status;
    EXPECT_EQ(status.error, ERROR_CHILD_MUST_BE_VOLATILE);
    EXPECT_EQ(status.section, section);
    // 1021 is ERROR_CHILD_MUST_BE_VOLATILE, and the section again appears as passed, trailing
    // backslash included.
    EXPECT_EQ(RegStatusText(status).rfind("cannot create key HKLM\\" + section + ": error 1021", 0), 0u)
        << RegStatusText(status);

    Names values{"kept"};
    RegReadValueNames(section, values, &status);
    EXPECT_EQ(status.step, RegStep::CreateKey) << status;
    // On a failed step the name lists keep their previous contents.
    EXPECT_EQ(values, Names{"kept"});

    Names subKeys{"kept"};
    RegReadSubKeyNames(section, subKeys, &status);
    EXPECT_EQ(status.step, RegStep::CreateKey) << status;
    EXPECT_EQ(subKeys, Names{"kept"});

    EXPECT_FALSE(KeyExists("Volatile\\Missing"));
}

// A key name longer than the registry allows: refused on opening (Wine) or creating.
TEST_F(Refusal, PathTheRegistryRejects) {
    // One 300-character component; either opening or creating may be the step that refuses it.
    const std::string section = Key(std::string(300, 'x'));
    const auto refused = [](const RegStatus& s) {
        return (s.step == RegStep::OpenKey || s.step == RegStep::CreateKey) && s.error != ERROR_SUCCESS;
    };

    RegStatus status;
    EXPECT_EQ(RegReadString(section, "v", "dflt", &status), "dflt");
    EXPECT_TRUE(refused(status)) << status;
    Names list{"kept"};
    RegReadValueNames(section, list, &status);
    EXPECT_TRUE(refused(status)) << status;
    RegReadSubKeyNames(section, list, &status);
    EXPECT_TRUE(refused(status)) << status;
    EXPECT_EQ(list, Names{"kept"});
}

TEST_F(Refusal, NoStatusNeeded) {
    MakeKey("Volatile", REG_OPTION_VOLATILE);
    // The status pointer is optional; without it the results are the same as in the other
    // refusals.
    EXPECT_EQ(RegReadString(Key("Volatile\\Missing"), "v", "dflt"), "dflt");
    Names list{"kept"};
    RegReadValueNames(Key("Volatile\\Missing"), list);
    EXPECT_EQ(list, Names{"kept"});
}

// --- Status texts -----------------------------------------------------------------------

TEST(RegStatusText, NamesTheStepKeyAndError) {
    // A default status means no failure and gives an empty text.
    EXPECT_EQ(RegStatusText(RegStatus{}), "");
    const struct {
        RegStatus status;
        std::string start;
    } cases[] = {
        {{RegStep::OpenKey, 5, "S\\K\\", ""}, "cannot open key HKLM\\S\\K\\: error 5"},
        {{RegStep::CreateKey, 1021, "S\\K", ""}, "cannot create key HKLM\\S\\K: error 1021"},
        {{RegStep::ReadValue, 13, "S\\K", "AddOn"},
         "cannot read value \"AddOn\" of key HKLM\\S\\K: error 13"},
        {{RegStep::WriteValue, 5, "S\\K", "AddOn"},
         "cannot write value \"AddOn\" of key HKLM\\S\\K: error 5"},
        {{RegStep::ListNames, 259, "S\\K", ""}, "cannot list key HKLM\\S\\K: error 259"},
        {{RegStep::WrongType, ERROR_DATATYPE_MISMATCH, "S\\K", "EAN13"},
         "value \"EAN13\" of key HKLM\\S\\K is not a string; kept as it is, default used"},
    };
    for (const auto& c : cases) {
        const std::string text = RegStatusText(c.status);
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
        // Each text is a single line, with no CR or LF, even after the system's message is added.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    }
    // The system's own text follows the code.
    EXPECT_NE(RegStatusText(RegStatus{RegStep::OpenKey, ERROR_ACCESS_DENIED, "S", ""}).find(" ("),
              std::string::npos);
}

}  // namespace
}  // namespace vantrel
