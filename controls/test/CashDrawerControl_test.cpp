// Our cash-drawer control object as a COM client sees it: created by CLSID from the registered
// OposControls.dll, called by name, events through its connection point; behind it a fake
// service object that records what the control forwards.
#include <gtest/gtest.h>

#include <olectl.h>

#include <thread>

#include "CashDrawer_h.h"
#include "ControlTestSupport.h"
#include "EventAdvise.h"
#include "FakeService.h"
#include "LateBound.h"
#include "OposNumbers.h"
#include "owned_variant.h"
#include "unique_resource.h"

using namespace opos;
using com::LongArg;

namespace controltest {
namespace {

using Calls = std::vector<std::wstring>;

// One control method name with the long arguments it is called with while closed.
struct ClosedCall {
    const wchar_t* name;
    std::vector<long> args;
};

// Every method of the control, with arguments of the right count.
const ClosedCall kMethodsWhenClosed[] = {
    {L"Close", {}},         {L"ClaimDevice", {0}}, {L"Claim", {1000}},   {L"ReleaseDevice", {}},
    {L"Release", {}},       {L"CheckHealth", {1}}, {L"OpenDrawer", {}},  {L"WaitForDrawerClose", {100, 800, 100, 100}},
};

class ClosedControl : public CashDrawerControl {
protected:
    // A closed device: every method OPOS_E_CLOSED, State closed, ResultCode OPOS_E_CLOSED.
    void ExpectClosedAnswers() {
        for (const ClosedCall& call : kMethodsWhenClosed) {
            long rc = -1;
            // Entries have 0, 1 or 4 arguments, and the default branch reads exactly four.
            switch (call.args.size()) {
            case 0: rc = Call(call.name); break;
            case 1: rc = Call(call.name, {LongArg(call.args[0])}); break;
            default:
                rc = Call(call.name, {LongArg(call.args[0]), LongArg(call.args[1]), LongArg(call.args[2]),
                                      LongArg(call.args[3])});
            }
            EXPECT_EQ(rc, OPOS_E_CLOSED) << std::string(call.name, call.name + wcslen(call.name));
            // ResultCode is checked after every call, so each method must set OPOS_E_CLOSED
            // itself, not just return it.
            EXPECT_EQ(Number(L"ResultCode"), OPOS_E_CLOSED);
        }
        // The put still succeeds at the COM level, and the closed state shows only in ResultCode
        // and in DeviceEnabled staying 0.
        EXPECT_EQ(Put(L"DeviceEnabled", com::BoolArg(true)), S_OK);
        EXPECT_EQ(Number(L"ResultCode"), OPOS_E_CLOSED);
        EXPECT_EQ(Number(L"State"), OPOS_S_CLOSED);
        EXPECT_EQ(Number(L"DeviceEnabled"), 0);
        EXPECT_EQ(Number(L"DrawerOpened"), 0);
        EXPECT_EQ(Text(L"DeviceName"), L"");
    }
};

TEST_F(ClosedControl, AnswersAsAClosedDeviceBeforeOpen) {
    ExpectClosedAnswers();
    // Both of these control-side properties are answered without a service.
    EXPECT_EQ(Text(L"ControlObjectDescription"), L"OPOS Cash Drawer Control");
    EXPECT_EQ(Number(L"ControlObjectVersion"), 1005000);
}

struct OpenFailure {
    const char* label;
    const wchar_t* deviceName;  // null: the test's own name
    // With writeKey set and an empty progId, the key is created with no default value.
    bool writeKey;
    const wchar_t* progId;
    long expected;
};

class OpenFails : public ClosedControl, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFails, WithTheCodeOfTheMissingPieceAndStaysClosed) {
    const OpenFailure& c = GetParam();
    // The key lives in an optional so it is created only for cases that need it and removed when
    // the test ends.
    std::optional<CashDrawerKey> key;
    if (c.writeKey) key.emplace(TestDeviceName(), c.progId);
    unique_bstr name(::SysAllocString(c.deviceName ? c.deviceName : TestDeviceName().c_str()));
    EXPECT_EQ(Call(L"Open", {com::BstrArg(name.get())}), c.expected);
    // Whatever Open returned, the control must still answer exactly as before Open.
    ExpectClosedAnswers();
}

// Traced through ServiceLink::Open: NoKey fails RegOpenKeyEx, while EmptyName and NameIsAKeyPath
// are refused before the registry, all giving OPOS_E_NOEXIST. KeyNamesNoService has no default
// value. In the last two the ProgID lookup, creation or OpenService fails. Each of these gives
// OPOS_E_NOSERVICE.
INSTANTIATE_TEST_SUITE_P(
    Devices, OpenFails,
    ::testing::Values(OpenFailure{"NoKey", nullptr, false, L"", OPOS_E_NOEXIST},
                      OpenFailure{"EmptyName", L"", false, L"", OPOS_E_NOEXIST},
                      OpenFailure{"NameIsAKeyPath", L"..\\CashDrawer", false, L"", OPOS_E_NOEXIST},
                      OpenFailure{"KeyNamesNoService", nullptr, true, L"", OPOS_E_NOSERVICE},
                      OpenFailure{"ServiceNotRegistered", nullptr, true, L"PosKit.NoSuchService.1", OPOS_E_NOSERVICE},
                      OpenFailure{"ProgIdOfNoService", nullptr, true, L"OPOS.CashDrawer", OPOS_E_NOSERVICE}),
    [](const auto& info) { return std::string(info.param.label); });

// A device whose key names the fake service.
class FakeDevice : public ClosedControl {
protected:
    void SetUp() override {
        ClosedControl::SetUp();
        // The process id keeps this ProgID apart from one registered by another test process
        // running at the same time.
        progId_ = L"PosKitTest.FakeService." + std::to_wstring(::GetCurrentProcessId());
        // The service class is registered before the key that names it, and TearDown removes them
        // in reverse order.
        serviceClass_.emplace(progId_, service_.get());
        key_.emplace(TestDeviceName(), progId_);
    }
    void TearDown() override {
        service_->callback.reset();  // the control's object, before its apartment ends
        // The control is released and the apartment ended before the key and the class
        // registration go away.
        ClosedControl::TearDown();
        key_.reset();
        serviceClass_.reset();
    }
    long Open() {
        unique_bstr name(::SysAllocString(key_->Name().c_str()));
        return Call(L"Open", {com::BstrArg(name.get())});
    }
    // Raises an event from the service side, as the service would on the control's thread.
    HRESULT Raise(const wchar_t* method, std::initializer_list<VARIANT> args) {
        // This goes through the callback the fake kept from OpenService, on the calling thread.
        return com::CallByName(service_->callback.get(), method, args, nullptr);
    }

    com_ptr<FakeService> service_ = FakeService::Create();
    std::wstring progId_;
    std::optional<FakeServiceClass> serviceClass_;
    std::optional<CashDrawerKey> key_;
};

TEST_F(FakeDevice, OpenCallsOpenServiceWithTheControlsCallback) {
    ASSERT_EQ(Open(), OPOS_SUCCESS);
    // The order is the one ServiceLink::Open uses: OpenService with class, name and callback, then
    // GetOpenResult.
    EXPECT_EQ(service_->calls, (Calls{L"OpenService(CashDrawer," + key_->Name() + L",IDispatch)", L"GetOpenResult()"}));
    ASSERT_TRUE(service_->callback);
    // The IsOpen check comes first, so the null name is never examined.
    EXPECT_EQ(Call(L"Open", {com::BstrArg(nullptr)}), OPOS_E_ILLEGAL) << "already open";
}

TEST_F(FakeDevice, ForwardsMethodsByNameAndPropertiesByIndex) {
    ASSERT_EQ(Open(), OPOS_SUCCESS);
    service_->calls.clear();
    // The fake answers GetPropertyNumber from this map by index.
    service_->numbers = {{PIDXCash_DrawerOpened, 1}, {PIDX_State, OPOS_S_BUSY}, {PIDXCash_CapStatus, 1}};

    EXPECT_EQ(Call(L"Claim", {LongArg(5)}), OPOS_SUCCESS);
    EXPECT_EQ(Put(L"DeviceEnabled", com::BoolArg(true)), S_OK);
    EXPECT_EQ(Number(L"DrawerOpened"), -1) << "VARIANT_TRUE";
    EXPECT_EQ(Number(L"CapStatus"), -1);
    EXPECT_EQ(Number(L"State"), OPOS_S_BUSY);
    EXPECT_EQ(Call(L"OpenDrawer"), OPOS_SUCCESS);
    EXPECT_EQ(Call(L"WaitForDrawerClose", {LongArg(1), LongArg(2), LongArg(3), LongArg(4)}), OPOS_SUCCESS);
    EXPECT_EQ(Text(L"ServiceObjectDescription"), L"Fake service");
    // The fake records DirectIO's byref arguments with a leading & and returns 42 through the
    // long, which the asserts below check.
    long data = 41;
    BSTR text = nullptr;
    EXPECT_EQ(Call(L"DirectIO", {LongArg(7), com::LongRefArg(&data), com::BstrRefArg(&text)}), OPOS_SUCCESS);
    EXPECT_EQ(data, 42) << "the byref argument reaches the service and comes back";
    EXPECT_EQ(Call(L"Release"), OPOS_SUCCESS);

    // Claim and Release reach the service as ClaimDevice and ReleaseDevice. Every property read or
    // put travels as a numbered index through Get/SetPropertyNumber or GetPropertyString, in
    // exactly the order the calls were made.
    EXPECT_EQ(service_->calls, (Calls{L"ClaimDevice(5)", L"SetPropertyNumber(3,1)", L"GetPropertyNumber(6)",
                                      L"GetPropertyNumber(1001)", L"GetPropertyNumber(1501)", L"GetPropertyNumber(9)",
                                      L"OpenDrawer()", L"WaitForDrawerClose(1,2,3,4)", L"GetPropertyString(1000004)",
                                      L"DirectIO(7,&41,&)", L"ReleaseDevice()"}));
    EXPECT_EQ(service_->numbers[PIDX_DeviceEnabled], 1) << "a Boolean property goes to the service as 1";
}

TEST_F(FakeDevice, ResultCodeReflectsTheLatestCall) {
    ASSERT_EQ(Open(), OPOS_SUCCESS);
    // While open with no stored code, ResultCode is read from the service's map.
    service_->numbers[PIDX_ResultCode] = OPOS_E_ILLEGAL;
    EXPECT_EQ(Number(L"ResultCode"), OPOS_E_ILLEGAL) << "the service's, while open";
    unique_bstr buffer(::SysAllocString(L""));
    EXPECT_EQ(Call(L"ResetStatistics", {com::BstrArg(buffer.get())}), OPOS_E_NOSERVICE) << "a member the service lacks";
    // The failed call stored its own code, so this answer no longer comes from the service, which
    // still holds OPOS_E_ILLEGAL.
    EXPECT_EQ(Number(L"ResultCode"), OPOS_E_NOSERVICE);
    service_->numbers[PIDX_ResultCode] = OPOS_SUCCESS;
    // A forwarded call clears the stored code, so ResultCode is the service's again.
    EXPECT_EQ(Call(L"Claim", {LongArg(0)}), OPOS_SUCCESS);
    EXPECT_EQ(Number(L"ResultCode"), OPOS_SUCCESS);
}

TEST_F(FakeDevice, CloseReleasesTheServiceAndTheControlIsClosedAgain) {
    ASSERT_EQ(Open(), OPOS_SUCCESS);
    service_->callback.reset();
    // The control's com_ptr adds to the single reference the test holds.
    EXPECT_GT(service_->References(), 1u) << "the control holds the service while open";
    service_->calls.clear();
    EXPECT_EQ(Call(L"Close"), OPOS_SUCCESS);
    EXPECT_EQ(service_->calls, Calls{L"CloseService()"});
    // ServiceLink::Close released its reference even after calling CloseService.
    EXPECT_EQ(service_->References(), 1u) << "only the test holds it now";
    ExpectClosedAnswers();
}

TEST_F(FakeDevice, AFailedOpenServiceLeavesTheServiceAndKeepsItsOpenResult) {
    service_->openServiceResult = OPOS_E_ILLEGAL;
    service_->openResult = OPOS_ORS_CONFIG;
    // The service's code is passed through unchanged and the service is not kept.
    EXPECT_EQ(Open(), OPOS_E_ILLEGAL);
    service_->callback.reset();
    EXPECT_EQ(service_->References(), 1u);
    // GetOpenResult was called before the failing code was acted on, so its value survives the
    // failed Open.
    EXPECT_EQ(Number(L"OpenResult"), OPOS_ORS_CONFIG);
    ExpectClosedAnswers();
}

TEST_F(FakeDevice, StatusUpdateReachesEverySinkOnTheControlsThread) {
    RecordingSink first, second;
    com::EventAdvise firstAdvise, secondAdvise;
    ASSERT_EQ(firstAdvise.Advise(control_.get(), DIID__IOPOSCashDrawerEvents, &first), S_OK);
    ASSERT_EQ(secondAdvise.Advise(control_.get(), DIID__IOPOSCashDrawerEvents, &second), S_OK);
    // Two advises on one connection point must get different cookies, or unadvising one would drop
    // the other.
    EXPECT_NE(firstAdvise.Cookie(), secondAdvise.Cookie());
    ASSERT_EQ(Open(), OPOS_SUCCESS);

    EXPECT_EQ(Raise(L"SOStatusUpdate", {LongArg(CASH_SUE_DRAWEROPEN)}), S_OK);
    for (RecordingSink* sink : {&first, &second}) {
        ASSERT_EQ(sink->events.size(), 1u);
        EXPECT_EQ(sink->events[0].id, DISPID_StatusUpdateEvent);
        EXPECT_EQ(sink->events[0].args, std::vector<long>{CASH_SUE_DRAWEROPEN});
        // Raise runs on the test thread, which created the control, so the event must arrive on
        // that same thread.
        EXPECT_EQ(sink->events[0].thread, ::GetCurrentThreadId());
    }

    // Only the second sink is unadvised, so the next event reaches the first alone.
    EXPECT_EQ(secondAdvise.Reset(), S_OK);
    EXPECT_EQ(Raise(L"SOStatusUpdate", {LongArg(CASH_SUE_DRAWERCLOSED)}), S_OK);
    EXPECT_EQ(first.events.size(), 2u);
    EXPECT_EQ(second.events.size(), 1u) << "unadvised";
}

TEST_F(FakeDevice, ErrorEventResponseIsWrittenBackToTheService) {
    RecordingSink sink;
    sink.errorResponse = 12;  // OPOS_ER_CLEAR
    com::EventAdvise advise;
    ASSERT_EQ(advise.Advise(control_.get(), DIID__IOPOSCashDrawerEvents, &sink), S_OK);
    ASSERT_EQ(Open(), OPOS_SUCCESS);

    // The byref long belongs to the test, standing in for the service's variable.
    long response = 11;  // OPOS_ER_RETRY, the service's default
    EXPECT_EQ(Raise(L"SOError", {LongArg(OPOS_E_FAILURE), LongArg(0), LongArg(1), com::LongRefArg(&response)}), S_OK);
    // The callback hands the service's own DISPPARAMS to the sinks, so the sink's write lands in
    // this variable.
    EXPECT_EQ(response, 12);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].id, DISPID_ErrorEvent);
    // The sink records the response as it was on entry, before it wrote 12.
    EXPECT_EQ(sink.events[0].args, (std::vector<long>{OPOS_E_FAILURE, 0, 1, 11}));
}

TEST_F(FakeDevice, CallbackAnswersTheEventMethodsAndEachRaisesItsEvent) {
    RecordingSink sink;
    com::EventAdvise advise;
    ASSERT_EQ(advise.Advise(control_.get(), DIID__IOPOSCashDrawerEvents, &sink), S_OK);
    ASSERT_EQ(Open(), OPOS_SUCCESS);
    long data = 5;
    BSTR text = nullptr;
    EXPECT_EQ(Raise(L"SOData", {LongArg(3)}), S_OK);
    EXPECT_EQ(Raise(L"SODirectIO", {LongArg(9), com::LongRefArg(&data), com::BstrRefArg(&text)}), S_OK);
    EXPECT_EQ(Raise(L"SOOutputComplete", {LongArg(77)}), S_OK);
    EXPECT_EQ(Raise(L"sostatusupdate", {LongArg(0)}), S_OK) << "names match without regard to case";
    std::vector<DISPID> ids;
    for (const RecordedEvent& event : sink.events) ids.push_back(event.id);
    EXPECT_EQ(ids, (std::vector<DISPID>{DISPID_DataEvent, DISPID_DirectIOEvent, DISPID_OutputCompleteEvent,
                                        DISPID_StatusUpdateEvent}));

    // An unknown name already fails in GetIDsOfNames, so Invoke is never reached.
    EXPECT_EQ(Raise(L"SOUnknown", {}), DISP_E_UNKNOWNNAME);
    // SOStatusUpdate needs one argument; zero is refused before anything fires.
    EXPECT_EQ(Raise(L"SOStatusUpdate", {}), DISP_E_BADPARAMCOUNT);
    HRESULT fromOtherThread = S_OK;
    // The callback's thread check refuses the call, so the sink still holds only the four earlier
    // events.
    std::thread([&] { fromOtherThread = Raise(L"SOStatusUpdate", {LongArg(1)}); }).join();
    EXPECT_EQ(fromOtherThread, RPC_E_WRONG_THREAD) << "events only on the control's thread";
    EXPECT_EQ(sink.events.size(), 4u);
}

TEST_F(ClosedControl, ConnectionPointServesOnlyTheEventsInterface) {
    com_ptr<IConnectionPointContainer> container;
    ASSERT_EQ(control_->QueryInterface(IID_IConnectionPointContainer, container.put_void()), S_OK);
    com_ptr<IConnectionPoint> point;
    // Only the events dispinterface is served; asking for plain IDispatch finds nothing.
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, point.put()), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(DIID__IOPOSCashDrawerEvents, point.put()), S_OK);
    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, DIID__IOPOSCashDrawerEvents);
    // A cookie never handed out is refused, not ignored.
    EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
}

TEST_F(ClosedControl, ClassInfoNamesTheDefaultSourceInterface) {
    com_ptr<IProvideClassInfo> provider;
    ASSERT_EQ(control_->QueryInterface(IID_IProvideClassInfo, provider.put_void()), S_OK);
    com_ptr<ITypeInfo> coclass;
    ASSERT_EQ(provider->GetClassInfo(coclass.put()), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, CLSID_OPOSCashDrawer);
    GUID source{};
    // Of all implemented types, source ends as the GUID of the last one flagged exactly default
    // and source.
    for (UINT i = 0; i < attributes->cImplTypes; ++i) {
        INT flags = 0;
        HREFTYPE reference = 0;
        com_ptr<ITypeInfo> implemented;
        TYPEATTR* implementedAttributes = nullptr;
        // Flags must equal default|source exactly, so an interface that also carries another flag
        // is skipped.
        if (FAILED(coclass->GetImplTypeFlags(i, &flags)) || flags != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE) ||
            FAILED(coclass->GetRefTypeOfImplType(i, &reference)) ||
            FAILED(coclass->GetRefTypeInfo(reference, implemented.put())) ||
            FAILED(implemented->GetTypeAttr(&implementedAttributes)))
            continue;
        source = implementedAttributes->guid;
        implemented->ReleaseTypeAttr(implementedAttributes);
    }
    coclass->ReleaseTypeAttr(attributes);
    EXPECT_EQ(source, DIID__IOPOSCashDrawerEvents);
}

TEST_F(ClosedControl, RefusesWrongArgumentsWithoutCallingAnything) {
    OwnedVariant ignored;
    // These HRESULTs show the call was stopped before reaching the control's own code, which on a
    // closed device would have returned OPOS_E_CLOSED.
    EXPECT_EQ(com::CallByName(control_.get(), L"Claim", {}, &ignored.value), DISP_E_BADPARAMCOUNT);
    unique_bstr word(::SysAllocString(L"ten"));
    // "ten" cannot become a long, so the argument is refused as a type mismatch.
    EXPECT_EQ(com::CallByName(control_.get(), L"Claim", {com::BstrArg(word.get())}, &ignored.value), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(com::PutByName(control_.get(), L"State", LongArg(2)), DISP_E_MEMBERNOTFOUND) << "read-only";
    EXPECT_EQ(com::CallByName(control_.get(), L"NoSuchMember", {}, &ignored.value), DISP_E_UNKNOWNNAME);
}

}  // namespace
}  // namespace controltest
