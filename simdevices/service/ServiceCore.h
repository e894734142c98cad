#pragma once
// What every simulated OPOS service shares, free of COM and windows: open, claim, enable,
// properties by index, ResultCode and State, and queued input delivered one event at a time
// through an EventPort. The device kind adds its own through SimDevice.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "InputQueue.h"
#include "SimDevice.h"

namespace sim {

// The COM side of a service: raising events to the control, and a later call of
// ServiceCore::DeliverNext from the control's message loop (never from inside the request).
class EventPort {
public:
    virtual void RequestDelivery() noexcept = 0;
    virtual void FireData(long status) noexcept = 0;
    // The response the handler left in pErrorResponse (`offered` when it changed nothing).
    virtual long FireError(long resultCode, long extended, long locus, long offered) noexcept = 0;

protected:
    ~EventPort() = default;
};

class ServiceCore {
public:
    ServiceCore(std::unique_ptr<SimDevice> device, EventPort& port);

    long Open(const std::wstring& deviceClass, const std::wstring& deviceName);
    long Close();
    long Claim(long timeout);
    long Release();
    long CheckHealth(long level);
    long ClearInput();

    long GetNumber(long index) const;
    std::wstring GetString(long index) const;
    void SetNumber(long index, long value);  // the outcome goes to ResultCode
    void SetString(long index, const std::wstring& value);

    // A device method: OPOS_E_CLOSED/NOTCLAIMED/DISABLED unless the device is enabled, else
    // what the device answers; either way also the ResultCode.
    template <typename Method>
    long Call(Method method) {
        if (const long rc = Enabled(); rc != opos::OPOS_SUCCESS) return Finish(rc);
        resultCodeExtended_ = 0;  // the device may set one through Finish
        resultCode_ = method(*device_);
        return resultCode_;
    }
    long Finish(long rc, long extended = 0) noexcept {
        resultCode_ = rc;
        resultCodeExtended_ = extended;
        return rc;
    }

    // For the device: a property with its default; `writable` lets callers set it.
    void Define(long index, long value, bool writable = false);
    void Define(long index, const std::wstring& value);
    bool IsOpen() const noexcept { return open_; }
    bool IsEnabled() const noexcept { return open_ && numbers_.at(opos::PIDX_DeviceEnabled) != 0; }

    // Input from a feed: queued, and delivered when the control lets it; false (nothing
    // queued) while the device is not enabled, as a real one reads nothing then.
    bool QueueData(InputRecord record);
    bool QueueError(long extended, long locus);
    // One feed command line: the reply line.
    std::wstring Feed(const std::wstring& line);
    // Delivers the one event that is due, if events may be delivered now.
    void DeliverNext();

    SimDevice& Device() noexcept { return *device_; }
    const std::wstring& DeviceName() const noexcept { return strings_.at(opos::PIDX_DeviceName); }

private:
    long Enabled() const noexcept;
    bool CanDeliver() const;
    void AskForDelivery();
    void Publish(const InputRecord& record);
    void Store(const PropertyValue& value);

    std::unique_ptr<SimDevice> device_;
    EventPort& port_;
    bool open_ = false;
    std::map<long, long> numbers_;
    std::map<long, std::wstring> strings_;
    std::set<long> writable_;
    long resultCode_ = opos::OPOS_SUCCESS;
    long resultCodeExtended_ = 0;
    InputQueue input_;
};

}  // namespace sim
