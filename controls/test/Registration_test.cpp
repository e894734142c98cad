// What regsvr32 left in the registry for each control class (the fixture registers them).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CashDrawer_h.h"
#include "PosPrinter_h.h"
#include "RegistryTrees.h"

namespace controltest {
namespace {

// Reads a string value under HKEY_CLASSES_ROOT, where a null value name means the key's default
// value. The size stops one character short of the zeroed buffer, so the text always ends in a
// terminator. Any failure, including a non-string value or more than 511 characters, gives
// "<missing>".
std::wstring ClassesText(const std::wstring& key, const wchar_t* value) {
    wchar_t text[512] = {};
    DWORD size = sizeof text - sizeof text[0];
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return text;
}

// clsidText states the expected key text, so the check also pins GuidText's format: braces and
// upper-case hex.
struct RegisteredClass {
    const CLSID& clsid;
    const wchar_t* clsidText;
    const wchar_t* progId;
    const GUID& libid;
};

TEST(ControlRegistration, NamesAnApartmentServerItsProgIdAndItsTypeLibrary) {
    const RegisteredClass classes[] = {
        {CLSID_OPOSCashDrawer, L"{CCB90042-B81E-11D2-AB74-0040054C3719}", L"OPOS.CashDrawer",
         LIBID_OposCashDrawer_1_5_Lib},
        {CLSID_OPOSPOSPrinter, L"{CCB90152-B81E-11D2-AB74-0040054C3719}", L"OPOS.POSPrinter",
         LIBID_OposPOSPrinter_1_5_Lib},
    };
    for (const RegisteredClass& c : classes) {
        // Failures are labelled with the ProgID, narrowed character by character, which assumes
        // plain ASCII.
        SCOPED_TRACE(std::string(c.progId, c.progId + wcslen(c.progId)));
        const std::wstring classKey = L"CLSID\\" + com::GuidText(c.clsid);
        EXPECT_EQ(classKey, std::wstring(L"CLSID\\") + c.clsidText);
        EXPECT_EQ(ClassesText(classKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
        const std::wstring server = ClassesText(classKey + L"\\InprocServer32", nullptr);
        // The server path only needs to contain the DLL name, so the install folder does not
        // matter.
        EXPECT_NE(server.find(L"OposControls.dll"), std::wstring::npos) << std::string(server.begin(), server.end());
        EXPECT_EQ(ClassesText(classKey + L"\\ProgID", nullptr), c.progId);
        // Checks the reverse link as well: the ProgID's key names the same CLSID.
        EXPECT_EQ(ClassesText(std::wstring(c.progId) + L"\\CLSID", nullptr), com::GuidText(c.clsid));
        const std::wstring libid = com::GuidText(c.libid);
        EXPECT_EQ(ClassesText(classKey + L"\\TypeLib", nullptr), libid);
        // Version 1.0 of the class's type library must have its own key.
        EXPECT_NE(ClassesText(L"TypeLib\\" + libid + L"\\1.0", nullptr), L"<missing>")
            << "the type library is registered";
    }
}

}  // namespace
}  // namespace controltest
