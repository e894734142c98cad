#pragma once
// One kind of simulated device: its own properties, methods and feed commands over the shared
// ServiceCore. The defaults answer as a device without such a member.
#include <optional>
#include <string>

#include "OposNumbers.h"

namespace sim {

class FeedText;
class ServiceCore;

class SimDevice {
public:
    virtual ~SimDevice() = default;

    virtual const wchar_t* Description() const noexcept = 0;
    // Its property defaults and which of them a caller may write (ServiceCore::Define).
    virtual void Define(ServiceCore& core) = 0;
    // Whether it reads input at all (an output device takes no injected input errors).
    virtual bool TakesInput() const noexcept { return true; }
    // Whether delivered input shows its decoded fields now.
    virtual bool Decoding(const ServiceCore&) const { return false; }

    // A number property the device computes itself; nullopt: the stored one.
    virtual std::optional<long> Number(long) const { return std::nullopt; }
    // A write the device checks or performs itself: its result code; nullopt: stored as given
    // when writable.
    virtual std::optional<long> SetNumber(ServiceCore&, long, long) { return std::nullopt; }

    // Device methods; the core has checked that the device is enabled.
    virtual long ClearText() { return opos::OPOS_E_ILLEGAL; }
    virtual long DisplayText(const std::wstring&, long) { return opos::OPOS_E_ILLEGAL; }
    virtual long DisplayTextAt(long, long, const std::wstring&, long) { return opos::OPOS_E_ILLEGAL; }
    virtual long ReadWeight(ServiceCore&, long*, long) { return opos::OPOS_E_ILLEGAL; }

    // A feed command the core does not know: the reply line ("OK ..." or "ERROR ..."), nullopt
    // when the device does not know it either.
    virtual std::optional<std::wstring> Feed(ServiceCore&, const FeedText&) {
        return std::nullopt;
    }
};

}  // namespace sim
