#include "DrawerControl.h"

#include "OposNumbers.h"
#include "narrow_text.h"
#include "unique_resource.h"

namespace endtoend {
namespace {

constexpr char kCashDrawers[] = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\";

}  // namespace

std::string ServiceProgId(const std::string& deviceName) {
    char progId[256] = {};
    DWORD size = sizeof progId - 1;
    const std::string key = kCashDrawers + deviceName;
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, progId, &size) !=
        ERROR_SUCCESS)
        return {};
    return progId;
}

DrawerControl::DrawerControl() {
    events_.onStatusUpdate = [this](long) {
        std::lock_guard<std::mutex> hold(timesLock_);
        updateTimes_.push_back(Clock::now());
    };
}

DrawerControl::~DrawerControl() { (void)Close(); }  // nothing to do when not open

template <typename Call>
long DrawerControl::OnThread(Call call) {
    long rc = opos::OPOS_E_CLOSED;
    thread_.Run([&] {
        if (service_) call(rc);
    });
    return rc;
}

long DrawerControl::Open(const std::string& deviceName) {
    long rc = opos::OPOS_E_NOSERVICE;
    thread_.Run([&] {
        if (service_) {
            rc = opos::OPOS_E_ILLEGAL;  // already open
            return;
        }
        CLSID clsid{};
        unique_bstr progId(WideBstr(ServiceProgId(deviceName)));
        created_ = ::CLSIDFromProgID(progId.get(), &clsid);
        if (FAILED(created_)) return;
        created_ = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISerialDraw,
                                      reinterpret_cast<void**>(&service_));
        if (FAILED(created_)) return;
        unique_bstr deviceClass(::SysAllocString(L"CashDrawer"));
        unique_bstr name(WideBstr(deviceName));
        service_->OpenService(deviceClass.get(), name.get(), &events_, &rc);
        if (rc != opos::OPOS_SUCCESS) {
            static_cast<IUnknown*>(service_)->Release();  // ISerialDraw::Release is the OPOS method
            service_ = nullptr;
        }
    });
    return rc;
}

long DrawerControl::Claim(long timeout) {
    return OnThread([&](long& rc) { service_->ClaimDevice(timeout, &rc); });
}

long DrawerControl::SetEnabled(bool enabled) {
    return OnThread([&](long& rc) {
        service_->SetPropertyNumber(opos::PIDX_DeviceEnabled, enabled ? 1 : 0);
        service_->GetPropertyNumber(opos::PIDX_ResultCode, &rc);
    });
}

long DrawerControl::OpenDrawer() {
    return OnThread([&](long& rc) { service_->OpenDrawer(&rc); });
}

std::future<long> DrawerControl::StartWaitForDrawerClose(long timeout, long frequency, long duration, long delay) {
    auto result = std::make_shared<std::promise<long>>();
    std::future<long> done = result->get_future();
    thread_.Post([=] {
        long rc = opos::OPOS_E_CLOSED;
        if (service_) service_->WaitForDrawerClose(timeout, frequency, duration, delay, &rc);
        result->set_value(rc);
    });
    return done;
}

long DrawerControl::Release() {
    return OnThread([&](long& rc) { service_->ReleaseDevice(&rc); });
}

long DrawerControl::Close() {
    return OnThread([&](long& rc) {
        service_->CloseService(&rc);
        static_cast<IUnknown*>(service_)->Release();  // ISerialDraw::Release is the OPOS method
        service_ = nullptr;
    });
}

long DrawerControl::Number(long propertyIndex) {
    return OnThread([&](long& value) { service_->GetPropertyNumber(propertyIndex, &value); });
}

std::vector<long> DrawerControl::Updates() const {
    std::vector<long> statuses;
    for (const testsupport::StatusUpdate& update : events_.Updates()) statuses.push_back(update.status);
    return statuses;
}

std::vector<DrawerControl::Clock::time_point> DrawerControl::UpdateTimes() const {
    std::lock_guard<std::mutex> hold(timesLock_);
    return updateTimes_;
}

bool DrawerControl::WaitForUpdates(size_t count, std::chrono::milliseconds guard) const {
    return events_.WaitForUpdates(count, guard);
}

DWORD DrawerControl::UpdateThread() const {
    DWORD thread = 0;
    for (const testsupport::StatusUpdate& update : events_.Updates()) {
        if (thread != 0 && update.threadId != thread) return 0;
        thread = update.threadId;
    }
    return thread;
}

}  // namespace endtoend
