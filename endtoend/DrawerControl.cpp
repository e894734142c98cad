/*
 * Drives the cash-drawer control through ControlOnThread and records its status events. After
 * creation, the constructor advises a StatusSink on the control's event connection point, on the
 * control thread. The sink stores each StatusUpdateEvent under a mutex with its thread and time,
 * and the readers work from copies of that list. Number reads properties by OPOS index through
 * kProperties, and ServiceProgId reads the device key's default value.
 */
#include "DrawerControl.h"

#include <oleauto.h>

#include "CashDrawer_h.h"
#include "EventSink.h"
#include "LateBound.h"
#include "OposNumbers.h"
#include "owned_variant.h"

namespace endtoend {
namespace {

using namespace opos;

// The trailing backslash lets the device name be appended directly.
constexpr char kCashDrawers[] = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\";

// The control's property of each OPOS index that the tests read.
struct NamedProperty {
    long index;
    const wchar_t* name;
};

// Only indexes listed here can be read through Number; any other index gives -1.
constexpr NamedProperty kProperties[] = {
    {PIDX_Claimed, L"Claimed"},
    {PIDX_DeviceEnabled, L"DeviceEnabled"},
    {PIDX_FreezeEvents, L"FreezeEvents"},
    {PIDX_ResultCode, L"ResultCode"},
    {PIDX_ResultCodeExtended, L"ResultCodeExtended"},
    {PIDX_ServiceObjectVersion, L"ServiceObjectVersion"},
    {PIDX_State, L"State"},
    {PIDX_BinaryConversion, L"BinaryConversion"},
    {PIDX_PowerNotify, L"PowerNotify"},
    {PIDX_PowerState, L"PowerState"},
    {PIDX_CapPowerReporting, L"CapPowerReporting"},
    {PIDXCash_DrawerOpened, L"DrawerOpened"},
    {PIDXCash_CapStatus, L"CapStatus"},
    {PIDXCash_CapStatusMultiDrawerDetect, L"CapStatusMultiDrawerDetect"},
};

// A linear search; it returns nullptr for an index not in the table.
const wchar_t* PropertyName(long index) {
    for (const NamedProperty& property : kProperties)
        if (property.index == index) return property.name;
    return nullptr;
}

}  // namespace

// Records each StatusUpdateEvent with its thread and time; everything else is ignored.
class DrawerControl::StatusSink final : public com::EventSink {
public:
    StatusSink() noexcept : EventSink(DIID__IOPOSCashDrawerEvents) {}

    struct Update {
        long status;
        DWORD thread;
        Clock::time_point time;
    };

    // The list is copied under the lock, so tests can read it while events keep arriving on the
    // control thread.
    std::vector<Update> Updates() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return updates_;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        // Other events, or a wrong argument count, are ignored with S_OK so the control sees no
        // error.
        if (id != DISPID_StatusUpdateEvent || !params || params->cArgs != 1) return S_OK;
        std::lock_guard<std::mutex> hold(mutex_);
        // A status that cannot be read as a long is stored as -1.
        updates_.push_back({com::AsLong(params->rgvarg[0], -1), ::GetCurrentThreadId(), Clock::now()});
        return S_OK;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Update> updates_;
};

// Reads the default value of the device's key under HKEY_LOCAL_MACHINE. One byte is held back for
// the terminator. A missing key or a non-string value gives "".
std::string ServiceProgId(const std::string& deviceName) {
    char progId[256] = {};
    DWORD size = sizeof progId - 1;
    const std::string key = kCashDrawers + deviceName;
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, progId, &size) !=
        ERROR_SUCCESS)
        return {};
    return progId;
}

DrawerControl::DrawerControl() : ControlOnThread(CLSID_OPOSCashDrawer), sink_(std::make_unique<StatusSink>()) {
    thread_.Run([&] {
        // Advise runs only after a successful creation. A failed advise is stored in created_, so
        // CreateResult reports it even though control_ is set.
        if (SUCCEEDED(created_)) created_ = advise_.Advise(control_.get(), DIID__IOPOSCashDrawerEvents, sink_.get());
    });
}

DrawerControl::~DrawerControl() {
    thread_.Run([&] { (void)advise_.Reset(); });  // the base closes the service after
}

long DrawerControl::Claim(long timeout) { return Method(L"ClaimDevice", {com::LongArg(timeout)}); }

long DrawerControl::OpenDrawer() { return Method(L"OpenDrawer", {}); }

std::future<long> DrawerControl::StartWaitForDrawerClose(long timeout, long frequency, long duration, long delay) {
    // The promise is shared because the posted lambda outlives this call. Post queues the work and
    // returns, so the test can act while the wait runs.
    auto result = std::make_shared<std::promise<long>>();
    std::future<long> done = result->get_future();
    thread_.Post([=] {
        // With no control object the result is OPOS_E_NOSERVICE, as in OnThread.
        long rc = OPOS_E_NOSERVICE;
        if (control_)
            rc = CallHere(L"WaitForDrawerClose",
                          {com::LongArg(timeout), com::LongArg(frequency), com::LongArg(duration), com::LongArg(delay)});
        result->set_value(rc);
    });
    return done;
}

long DrawerControl::Release() { return Method(L"ReleaseDevice", {}); }

long DrawerControl::Close() { return Method(L"Close", {}); }

long DrawerControl::Number(long propertyIndex) {
    return OnThread([&] {
        const wchar_t* name = PropertyName(propertyIndex);
        OwnedVariant value;
        // An unknown index or a failed get gives -1. A VT_BOOL true is -1 in a VARIANT, so it is
        // mapped to 1 or 0 first.
        if (!name || FAILED(com::GetByName(control_.get(), name, &value.value))) return -1L;
        if (V_VT(&value.value) == VT_BOOL) return V_BOOL(&value.value) ? 1L : 0L;
        return com::AsLong(value.value, -1);
    });
}

std::vector<long> DrawerControl::Updates() const {
    std::vector<long> statuses;
    for (const StatusSink::Update& update : sink_->Updates()) statuses.push_back(update.status);
    return statuses;
}

std::vector<DrawerControl::Clock::time_point> DrawerControl::UpdateTimes() const {
    std::vector<Clock::time_point> times;
    for (const StatusSink::Update& update : sink_->Updates()) times.push_back(update.time);
    return times;
}

bool DrawerControl::WaitForUpdates(size_t count, std::chrono::milliseconds guard) const {
    // Polls until at least count updates have arrived, or gives false once guard has passed.
    return testsupport::Eventually([&] { return sink_->Updates().size() >= count; }, guard);
}

DWORD DrawerControl::UpdateThread() const {
    DWORD thread = 0;
    for (const StatusSink::Update& update : sink_->Updates()) {
        // Gives 0 as soon as two updates came on different threads; an empty list also ends at 0.
        if (thread != 0 && update.thread != thread) return 0;
        thread = update.thread;
    }
    return thread;
}

}  // namespace endtoend
