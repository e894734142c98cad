// Text crosses the COM boundary in the ANSI code page of the calling thread's locale: a
// control object whose thread runs under another locale gets its names back unchanged.
#include <gtest/gtest.h>

#include "PropertyIndex.h"
#include "SerialDraw.h"
#include "TestSupport.h"
#include "unique_resource.h"

using namespace tilbox;
using namespace testsupport;

namespace {

// "Касса 1": Cyrillic, which code page 1252 cannot hold.
constexpr wchar_t kCyrillicName[] = L"\u041A\u0430\u0441\u0441\u0430 1";
constexpr char kCyrillicIn1251[] = "\xCA\xE0\xF1\xF1\xE0 1";

class ThreadLocaleScope {
public:
    explicit ThreadLocaleScope(LCID locale) : saved_(::GetThreadLocale()) { ok_ = ::SetThreadLocale(locale) != FALSE; }
    ~ThreadLocaleScope() { ::SetThreadLocale(saved_); }
    bool ok() const { return ok_; }

private:
    LCID saved_;
    bool ok_ = false;
};

TEST(ThreadCodePage, DeviceNameTravelsInTheThreadsAnsiCodePage) {
    ThreadLocaleScope russian(MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT));
    ASSERT_TRUE(russian.ok());
    CSerialDraw service(RecordingSeams());
    FakeControlObject controlObject({L"SODirectIO", L"SOStatusUpdate"});
    EXPECT_EQ(OpenCashDrawer(service, std::wstring(kCyrillicName), &controlObject), 109) << "no such device key";
    EXPECT_EQ(service.DeviceName(), kCyrillicIn1251) << "not converted in the thread's code page 1251";

    unique_bstr back;
    ASSERT_EQ(service.GetPropertyString(PIDX_DeviceName, back.put()), S_OK);
    EXPECT_STREQ(back.get(), kCyrillicName);
}

}  // namespace
