// Out of memory at every allocation of a call, one after the other: the call comes back
// through the COM boundary with a failure code (never terminating the host application), or
// succeeds where the failing allocation only cost a trace line.
#include <gtest/gtest.h>

#include <functional>

#include "ControlThread.h"
#include "FakePorts.h"
#include "HeapWatch.h"
#include "PropertyIndex.h"
#include "SerialDrawObject.h"
#include "TestSupport.h"
#include "unique_resource.h"

using namespace testsupport;
using tilbox::PIDX_DeviceName;

namespace {

constexpr long kFailure = 111;  // OPOS_E_FAILURE
constexpr int kEnoughAllocations = 500;

// Runs call with its n-th allocation failing, for n = 1, 2, ... until a run needs fewer
// allocations than n; check judges each run that hit the failure. Returns how many did.
int FailEachAllocationIn(const std::function<void()>& call, const std::function<void()>& check) {
    for (int n = 1; n <= kEnoughAllocations; ++n) {
        heapwatch::FailAllocation(n);
        call();
        if (!heapwatch::TakeFailureHit()) return n - 1;
        SCOPED_TRACE(::testing::Message() << "allocation " << n << " failed");
        check();
    }
    ADD_FAILURE() << "more than " << kEnoughAllocations << " allocations";
    return kEnoughAllocations;
}

class OutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Ports::Get().Reset();
        key.WriteSerialDrawer();
        key.SetDword("TraceFlag", 0);
        ASSERT_EQ(tilbox::com::SerialDrawObject::Create(nullptr, IID_ISerialDraw, reinterpret_cast<void**>(&drawer)),
                  S_OK);
    }
    void TearDown() override {
        long rc = 0;
        drawer->CloseService(&rc);
        static_cast<IUnknown*>(drawer)->Release();  // ISerialDraw::Release is the OPOS method
    }
    long ResultCode() {
        long value = -1;
        drawer->GetPropertyNumber(6, &value);  // PIDX_ResultCode
        return value;
    }

    // Named after the test, so the cases running side by side never share a key; the name is
    // longer than any text kept inside a std::string, so copying it allocates.
    DeviceKey key = DeviceKey::ForThisTest("OutOfMemory");
    const std::wstring wideName{key.Name().begin(), key.Name().end()};
    RecordingControlObject controlObject;  // answers without allocating
    ISerialDraw* drawer = nullptr;
};

TEST_F(OutOfMemoryTest, OpenServiceAnswersWithTheFailureCode) {
    unique_bstr deviceClass(::SysAllocString(L"CashDrawer"));
    unique_bstr name(::SysAllocString(wideName.c_str()));
    HRESULT hr = E_FAIL;
    long rc = -1;
    int failed = 0;
    const int allocations = FailEachAllocationIn(
        [&] { hr = drawer->OpenService(deviceClass.get(), name.get(), &controlObject, &rc); },
        [&] {
            EXPECT_EQ(hr, S_OK);
            // A failed allocation for a trace line costs only the line.
            EXPECT_TRUE(rc == kFailure || rc == 0) << rc;
            if (rc == kFailure) {
                ++failed;
                EXPECT_EQ(ResultCode(), kFailure);
            }
        });
    EXPECT_GT(allocations, 0);
    EXPECT_GT(failed, 0) << "no allocation of OpenService could fail the call";
    EXPECT_EQ(rc, 0) << "the open without a failing allocation";
}

TEST_F(OutOfMemoryTest, StringPropertyAnswersOutOfMemory) {
    ASSERT_EQ(OpenCashDrawer(*drawer, wideName, &controlObject), 0);
    HRESULT hr = E_FAIL;
    BSTR text = nullptr;
    const int allocations =
        FailEachAllocationIn([&] { hr = drawer->GetPropertyString(PIDX_DeviceName, &text); },
                             [&] {
                                 EXPECT_EQ(hr, E_OUTOFMEMORY);
                                 EXPECT_EQ(text, nullptr);
                                 EXPECT_EQ(ResultCode(), kFailure);
                             });
    EXPECT_GT(allocations, 0);
    EXPECT_EQ(hr, S_OK);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, wideName.c_str());
    ::SysFreeString(text);
}

TEST(OutOfMemoryCreate, CreateInstanceAnswersOutOfMemory) {
    ISerialDraw* drawer = nullptr;
    HRESULT hr = E_FAIL;
    FailEachAllocationIn(
        [&] {
            hr = tilbox::com::SerialDrawObject::Create(nullptr, IID_ISerialDraw, reinterpret_cast<void**>(&drawer));
        },
        [&] {
            EXPECT_EQ(hr, E_OUTOFMEMORY);
            EXPECT_EQ(drawer, nullptr);
        });
    ASSERT_EQ(hr, S_OK);
    static_cast<IUnknown*>(drawer)->Release();
}

}  // namespace
