// The simulated scanner through the OPOS scanner control: one event at a time, re-armed by
// the handler; FreezeEvents; the label and type a scan reports.
#include <gtest/gtest.h>

#include "LateBound.h"
#include "OposNumbers.h"
#include "OposScanner.h"
#include "SimDeviceFixture.h"
#include "owned_variant.h"
#include "unique_resource.h"

using namespace opos;
using com::BoolArg;

namespace simtest {
namespace {

class SimScanner : public SimDevice {
protected:
    SimScanner() : SimDevice(kScanner) {}
    std::string Narrow(const wchar_t* name) {
        const std::wstring text = Text(name);
        return std::string(text.begin(), text.end());
    }
};

TEST_F(SimScanner, QueuedScansComeOneAtATimeAfterTheHandlerReArms) {
    Feed(L"scan 4006381333931");
    Feed(L"scan 96385074");
    WaitForEvents(1);
    RunPending();
    ASSERT_EQ(sink_.events.size(), 1u) << "data events are off after the first";
    EXPECT_EQ(Narrow(L"ScanData"), "4006381333931");
    EXPECT_EQ(Number(L"DataEventEnabled"), 0);
    EXPECT_EQ(Number(L"DataCount"), 1);

    ASSERT_EQ(Set(L"DataEventEnabled", BoolArg(true)), OPOS_SUCCESS);
    EXPECT_EQ(sink_.events.size(), 1u) << "delivered from the message loop, not inside the property set";
    WaitForEvents(2);
    EXPECT_EQ(Narrow(L"ScanData"), "96385074");
    EXPECT_EQ(Number(L"DataCount"), 0);
    for (const auto& event : sink_.events) EXPECT_EQ(event.thread, ::GetCurrentThreadId());
}

TEST_F(SimScanner, FreezeEventsHoldsDeliveryUntilThaw) {
    ASSERT_EQ(Set(L"FreezeEvents", BoolArg(true)), OPOS_SUCCESS);
    Feed(L"scan 4006381333931");
    RunPending();
    EXPECT_TRUE(sink_.events.empty());
    EXPECT_EQ(Number(L"DataCount"), 1);
    ASSERT_EQ(Set(L"FreezeEvents", BoolArg(false)), OPOS_SUCCESS);
    WaitForEvents(1);
    EXPECT_EQ(sink_.events[0].id, DISPID_DataEvent);
}

TEST_F(SimScanner, ClearInputEmptiesTheQueueAndAutoDisableDisablesAfterData) {
    ASSERT_EQ(Set(L"DataEventEnabled", BoolArg(false)), OPOS_SUCCESS);
    Feed(L"scan 1");
    Feed(L"scan 2");
    EXPECT_EQ(Number(L"DataCount"), 2);
    EXPECT_EQ(Call(L"ClearInput"), OPOS_SUCCESS);
    EXPECT_EQ(Number(L"DataCount"), 0);

    ASSERT_EQ(Set(L"AutoDisable", BoolArg(true)), OPOS_SUCCESS);
    ASSERT_EQ(Set(L"DataEventEnabled", BoolArg(true)), OPOS_SUCCESS);
    Feed(L"scan 3");
    WaitForEvents(1);
    EXPECT_EQ(Number(L"DeviceEnabled"), 0);
    EXPECT_EQ(Feed(L"scan 4"), L"ERROR device not enabled");
}

TEST_F(SimScanner, InjectedErrorReachesTheHandler) {
    Feed(L"error 0");
    WaitForEvents(1);
    EXPECT_EQ(sink_.events[0].args, (std::vector<long>{OPOS_E_EXTENDED, 0, OPOS_EL_INPUT, OPOS_ER_CLEAR}));
    EXPECT_EQ(Feed(L"error x").rfind(L"ERROR usage", 0), 0u);
    EXPECT_EQ(Feed(L"error 0 4").rfind(L"ERROR usage", 0), 0u);
}

struct ScanCase {
    const char* label;
    const wchar_t* command;
    bool decode;
    const char* scanLabel;
    long type;
};

class SimScannerLabels : public SimScanner, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(SimScannerLabels, ReportLabelAndTypeAsDecodingSays) {
    const ScanCase& c = GetParam();
    ASSERT_EQ(Set(L"DecodeData", BoolArg(c.decode)), OPOS_SUCCESS);
    Feed(c.command);
    WaitForEvents(1);
    EXPECT_EQ(Narrow(L"ScanDataLabel"), c.scanLabel);
    EXPECT_EQ(Number(L"ScanDataType"), c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, SimScannerLabels,
    ::testing::Values(ScanCase{"PrefixedIsUnknown", L"scan F4006381333931", true, "4006381333931", OPOS_BC_UNKNOWN},
                      ScanCase{"Ean13Decoded", L"scan 4006381333931", true, "4006381333931", OPOS_BC_EAN13},
                      ScanCase{"Ean13Raw", L"scan 4006381333931", false, "", OPOS_BC_UNKNOWN},
                      ScanCase{"BadCheckDigit", L"scan 4006381333932", true, "4006381333932", OPOS_BC_UNKNOWN},
                      ScanCase{"UpcaDecoded", L"scan 036000291452", true, "036000291452", OPOS_BC_UPCA},
                      ScanCase{"NamedTypeRaw", L"scan ABC123 110", false, "", OPOS_BC_CODE128},
                      ScanCase{"NamedTypeDecoded", L"scan ABC123 110", true, "123", OPOS_BC_CODE128}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace simtest

namespace simtest {
namespace {

class SimScannerWindow : public SimScanner {
protected:
    SimScannerWindow() { showWindow_ = true; }
};

TEST_F(SimScannerWindow, ScanButtonFeedsWhatWasTyped) {
    const HWND window = DeviceWindow(L"Scanner");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(::SetDlgItemTextW(window, 101, L"4006381333931"));
    ::SetDlgItemTextW(window, 102, L"110 Code128");
    ::SendMessageW(::GetDlgItem(window, 1), BM_CLICK, 0, 0);
    WaitForEvents(1);
    EXPECT_EQ(Narrow(L"ScanData"), "4006381333931");
    EXPECT_EQ(Number(L"ScanDataType"), OPOS_BC_CODE128) << "the type the window named";
    wchar_t reply[64] = {};
    ::GetDlgItemTextW(window, 200, reply, 64);
    EXPECT_EQ(std::wstring(reply).rfind(L"OK", 0), 0u);
    EXPECT_EQ(Call(L"Close"), OPOS_SUCCESS);
    EXPECT_EQ(DeviceWindow(L"Scanner"), nullptr) << "the window goes with the device";
}

}  // namespace
}  // namespace simtest

namespace simtest {
namespace {

TEST_F(SimScanner, ADeviceOfAnyClassWithAnOpenDevicesNameHasNoFeedAndDoesNotOpen) {
    controltest::DeviceKey msrKey(kMsr.deviceClass, key_->Name(), kMsr.serviceProgId);
    com_ptr<IDispatch> msr;
    ASSERT_EQ(::CoCreateInstance(*kMsr.control, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, msr.put_void()), S_OK);
    unique_bstr name(::SysAllocString(key_->Name().c_str()));
    OwnedVariant rc, openResult;
    ASSERT_EQ(com::CallByName(msr.get(), L"Open", {com::BstrArg(name.get())}, &rc.value), S_OK);
    EXPECT_EQ(com::AsLong(rc.value, 0), OPOS_E_NOHARDWARE);
    ASSERT_EQ(com::GetByName(msr.get(), L"OpenResult", &openResult.value), S_OK);
    EXPECT_EQ(com::AsLong(openResult.value, 0), OPOS_ORS_NOPORT);
    EXPECT_EQ(Feed(L"scan 1").rfind(L"OK", 0), 0u) << "the open scanner keeps its feed";
}

}  // namespace
}  // namespace simtest
