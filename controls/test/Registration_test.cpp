// What regsvr32 left in the registry for the cash-drawer control (the fixture registers it).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CashDrawer_h.h"
#include "RegistryTrees.h"

namespace controltest {
namespace {

std::wstring ClassesText(const std::wstring& key, const wchar_t* value) {
    wchar_t text[512] = {};
    DWORD size = sizeof text - sizeof text[0];
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return text;
}

TEST(ControlRegistration, NamesAnApartmentServerItsProgIdAndItsTypeLibrary) {
    const std::wstring classKey = L"CLSID\\" + com::GuidText(CLSID_OPOSCashDrawer);
    EXPECT_EQ(classKey, L"CLSID\\{CCB90042-B81E-11D2-AB74-0040054C3719}");
    EXPECT_EQ(ClassesText(classKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    const std::wstring server = ClassesText(classKey + L"\\InprocServer32", nullptr);
    EXPECT_NE(server.find(L"OposControls.dll"), std::wstring::npos) << std::string(server.begin(), server.end());
    EXPECT_EQ(ClassesText(classKey + L"\\ProgID", nullptr), L"OPOS.CashDrawer");
    EXPECT_EQ(ClassesText(L"OPOS.CashDrawer\\CLSID", nullptr), com::GuidText(CLSID_OPOSCashDrawer));
    const std::wstring libid = com::GuidText(LIBID_OposCashDrawer_1_5_Lib);
    EXPECT_EQ(ClassesText(classKey + L"\\TypeLib", nullptr), libid);
    EXPECT_NE(ClassesText(L"TypeLib\\" + libid + L"\\1.0", nullptr), L"<missing>") << "the type library is registered";
}

}  // namespace
}  // namespace controltest
