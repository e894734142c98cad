/*
 * Provides the helpers the control tests rely on. DeviceKey writes and later deletes an OPOS
 * device key. TestDeviceName derives a unique key name from the running gtest. RecordingSink
 * records each event it receives and can answer an ErrorEvent. CashDrawerControl creates the
 * control in a single-threaded apartment for each test, and ControlCalls wraps late-bound calls on
 * it, reporting failures where they happen.
 */
#include "ControlTestSupport.h"

#include <oleauto.h>

#include "CashDrawer_h.h"
#include "LateBound.h"
#include "owned_variant.h"
#include "unique_resource.h"

namespace controltest {
namespace {
constexpr wchar_t kServiceRoot[] = L"SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
// The value returned when a call or conversion fails, so one sentinel marks failure for both Call
// and Number.
constexpr long kFailed = -999;
}  // namespace

DeviceKey::DeviceKey(const std::wstring& deviceClass, std::wstring name, const std::wstring& progId)
    : path_(kServiceRoot + deviceClass + L"\\" + name), name_(std::move(name)) {
    unique_hkey key;
    // A constructor cannot use ASSERT_*, so a failure is recorded and the test continues.
    EXPECT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_WRITE,
                                nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    if (!progId.empty()) {
        // The size includes the terminating null, as REG_SZ requires.
        EXPECT_EQ(::RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(progId.c_str()),
                                   static_cast<DWORD>((progId.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
}

// The key and anything under it go, and the result is ignored.
DeviceKey::~DeviceKey() { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, path_.c_str()); }

std::wstring TestDeviceName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("ControlTest.") + test->test_suite_name() + "." + test->name();
    // Parameterized names contain '/', so "Devices/OpenFails" with ".../NoKey" becomes
    // ControlTest.Devices_OpenFails.WithTheCodeOfTheMissingPieceAndStaysClosed_NoKey.
    for (char& c : name)
        if (c == '/') c = '_';
    return std::wstring(name.begin(), name.end());
}

RecordingSink::RecordingSink() noexcept : EventSink(DIID__IOPOSCashDrawerEvents) {}

HRESULT RecordingSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    RecordedEvent event{id, {}, ::GetCurrentThreadId()};
    // rgvarg holds arguments last first, so counting down from cArgs-1 records them in call order.
    for (UINT i = params->cArgs; i-- > 0;) {
        VARIANT& argument = params->rgvarg[i];
        // A byref long is recorded by its current value; any other argument goes through AsLong,
        // with -999 when it cannot convert.
        event.args.push_back(V_VT(&argument) == (VT_I4 | VT_BYREF) ? *V_I4REF(&argument) : com::AsLong(argument, kFailed));
    }
    events.push_back(event);
    // ErrorEvent(ResultCode, ResultCodeExtended, ErrorLocus, pErrorResponse): the last is first.
    if (id == 3 && errorResponse && params->cArgs == 4 && V_VT(&params->rgvarg[0]) == (VT_I4 | VT_BYREF))
        *V_I4REF(&params->rgvarg[0]) = *errorResponse;
    if (onEvent) onEvent(id);
    return S_OK;
}

void CashDrawerControl::SetUp() {
    // Requiring S_OK makes a thread already initialized for COM fail the test.
    ASSERT_EQ(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    const HRESULT hr = ::CoCreateInstance(CLSID_OPOSCashDrawer, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                          control_.put_void());
    ASSERT_EQ(hr, S_OK) << std::hex << hr << " (is OposControls.dll registered?)";
}

void CashDrawerControl::TearDown() {
    // The control must be released while its apartment is still alive.
    control_.reset();
    ::CoUninitialize();
}

long ControlCalls::Call(const wchar_t* name, std::initializer_list<VARIANT> args) {
    OwnedVariant result;
    const HRESULT hr = com::CallByName(control_.get(), name, args, &result.value);
    EXPECT_EQ(hr, S_OK) << std::hex << hr << " calling " << std::string(name, name + wcslen(name));
    // A failing HRESULT is reported here, at the call site, and the caller receives -999.
    return FAILED(hr) ? kFailed : com::AsLong(result.value, kFailed);
}

long ControlCalls::Number(const wchar_t* name) {
    OwnedVariant result;
    const HRESULT hr = com::GetByName(control_.get(), name, &result.value);
    EXPECT_EQ(hr, S_OK) << std::hex << hr << " reading " << std::string(name, name + wcslen(name));
    return FAILED(hr) ? kFailed : com::AsLong(result.value, kFailed);
}

std::wstring ControlCalls::Text(const wchar_t* name) {
    OwnedVariant result;
    const HRESULT hr = com::GetByName(control_.get(), name, &result.value);
    EXPECT_EQ(hr, S_OK) << std::hex << hr;
    // A non-BSTR result is shown as text the tests never expect, so it fails their comparisons.
    if (FAILED(hr) || V_VT(&result.value) != VT_BSTR) return L"<failed>";
    // A null BSTR counts as the empty string.
    return V_BSTR(&result.value) ? V_BSTR(&result.value) : L"";
}

HRESULT ControlCalls::Put(const wchar_t* name, VARIANT value) { return com::PutByName(control_.get(), name, value); }

}  // namespace controltest
