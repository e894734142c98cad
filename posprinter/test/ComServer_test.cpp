// ReceiptPrinter.dll as COM sees it after regsvr32 (the fixture): its ProgIDs, the registered
// type library, and the service called late-bound by name as a control object calls it.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "LateBound.h"
#include "OposPosPrinter.h"
#include "ReceiptPrinter_h.h"
#include "RegistryTrees.h"
#include "com_ptr.h"
#include "owned_variant.h"
#include "unique_resource.h"

namespace posprinter {
namespace {

using namespace opos;

// Enters a single-threaded apartment for one test and leaves it only if entering succeeded,
// S_FALSE included, so each successful call is balanced.
class ComScope {
public:
    ComScope() { hr_ = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT hr_;
};

TEST(ReceiptPrinterServer, BothProgIdsNameTheClassAndItsTypeLibraryIsRegistered) {
    ComScope com;
    // Both the version-independent and the versioned ProgID must resolve to the same class, and
    // version 1.0 of the type library must load for English (0x409).
    for (const wchar_t* progId : {L"ROVOZ.ReceiptPrinter", L"ROVOZ.ReceiptPrinter.1"}) {
        CLSID clsid{};
        ASSERT_EQ(::CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(::com::GuidText(clsid), ::com::GuidText(CLSID_ReceiptPrinter));
    }
    com_ptr<ITypeLib> library;
    EXPECT_EQ(::LoadRegTypeLib(LIBID_ReceiptPrinterLib, 1, 0, MAKELCID(0x409, SORT_DEFAULT), library.put()), S_OK);
}

TEST(ReceiptPrinterServer, AnsweredByNameAsAControlObjectCallsIt) {
    ComScope com;
    CLSID clsid{};
    ASSERT_EQ(::CLSIDFromProgID(L"ROVOZ.ReceiptPrinter", &clsid), S_OK);
    com_ptr<IDispatch> service;
    // The object is created in-process and asked only for IDispatch, since the test calls each
    // method by name.
    ASSERT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, service.put_void()), S_OK);

    unique_bstr deviceClass(::SysAllocString(L"POSPrinter"));
    unique_bstr deviceName(::SysAllocString(L"ReceiptPrinterServer.NoSuchDevice"));
    OwnedVariant rc;
    // The third argument is a null dispatch. A device name that does not exist gives
    // OPOS_E_NOEXIST.
    ASSERT_EQ(::com::CallByName(service.get(), L"OpenService",
                                {::com::BstrArg(deviceClass.get()), ::com::BstrArg(deviceName.get()),
                                 ::com::DispatchArg(nullptr)},
                                &rc.value),
              S_OK);
    EXPECT_EQ(::com::AsLong(rc.value, -1), OPOS_E_NOEXIST);

    OwnedVariant list;
    // The character set list is answered even though no service is open.
    ASSERT_EQ(::com::CallByName(service.get(), L"GetPropertyString", {::com::LongArg(PIDXPtr_CharacterSetList)},
                                &list.value),
              S_OK);
    ASSERT_EQ(V_VT(&list.value), VT_BSTR);
    EXPECT_STREQ(V_BSTR(&list.value), L"437,850,852,858,866,1252");

    unique_bstr text(::SysAllocString(L"x"));
    OwnedVariant printed;
    ASSERT_EQ(::com::CallByName(service.get(), L"PrintNormal", {::com::LongArg(PTR_S_RECEIPT), ::com::BstrArg(text.get())},
                                &printed.value),
              S_OK);
    // With no open service, printing fails with OPOS_E_CLOSED. AsLong's default of -1 makes a
    // result that is not a number fail as well.
    EXPECT_EQ(::com::AsLong(printed.value, -1), OPOS_E_CLOSED);
}

}  // namespace
}  // namespace posprinter
