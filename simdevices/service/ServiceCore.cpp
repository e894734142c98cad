/*
 * Keeps the common OPOS state of one simulated device: number and string property tables, the
 * indices clients may write, the open flag and the input queue, passing device-specific
 * properties, methods and feed verbs to the SimDevice it owns. Each public OPOS method ends
 * through Finish, which records its result. Input enters through QueueData or QueueError, each
 * followed by AskForDelivery, which asks the EventPort for delivery when events may flow.
 * DeliverNext then sends one event and asks again, so queued input drains one event per request.
 */
#include "ServiceCore.h"

#include <cwchar>

#include "FeedText.h"

namespace sim {

using namespace opos;

namespace {
constexpr long kVersion = 1005000;  // 1.5.000
}  // namespace

ServiceCore::ServiceCore(std::unique_ptr<SimDevice> device, EventPort& port) : device_(std::move(device)), port_(port) {
    // Generic properties are defined before the device's own, so the device may redefine any of
    // them.
    Define(PIDX_Claimed, 0);
    Define(PIDX_DeviceEnabled, 0, true);
    Define(PIDX_FreezeEvents, 0, true);
    Define(PIDX_DataEventEnabled, 0, true);
    Define(PIDX_AutoDisable, 0, true);
    Define(PIDX_BinaryConversion, OPOS_BC_NONE, true);
    Define(PIDX_PowerNotify, OPOS_PN_DISABLED, true);
    Define(PIDX_PowerState, OPOS_PS_ONLINE);
    Define(PIDX_ServiceObjectVersion, kVersion);
    Define(PIDX_CapPowerReporting, OPOS_PR_NONE);
    for (long cap : {PIDX_CapStatisticsReporting, PIDX_CapUpdateStatistics, PIDX_CapCompareFirmwareVersion,
                     PIDX_CapUpdateFirmware})
        Define(cap, 0);
    Define(PIDX_CheckHealthText, L"");
    Define(PIDX_DeviceName, L"");
    Define(PIDX_DeviceDescription, device_->Description());
    Define(PIDX_ServiceObjectDescription, std::wstring(L"ROVOZ simulated device: ") + device_->Description());
    // Runs last; the device's indices and writability add to the generic ones.
    device_->Define(*this);
}

void ServiceCore::Define(long index, long value, bool writable) {
    numbers_[index] = value;
    // Redefining a number never takes away writability granted earlier.
    if (writable) writable_.insert(index);
}

// Clients cannot write string properties; SetString refuses them all.
void ServiceCore::Define(long index, const std::wstring& value) { strings_[index] = value; }

long ServiceCore::Open(const std::wstring&, const std::wstring& deviceName) {
    // A second Open is illegal, and the device name is recorded only on the first.
    if (open_) return Finish(OPOS_E_ILLEGAL);
    open_ = true;
    strings_[PIDX_DeviceName] = deviceName;
    return Finish(OPOS_SUCCESS);
}

long ServiceCore::Close() {
    if (!open_) return Finish(OPOS_E_CLOSED);
    // Releasing first also disables; then all queued input is dropped.
    if (numbers_[PIDX_Claimed]) Release();
    input_.Clear();
    open_ = false;
    return Finish(OPOS_SUCCESS);
}

long ServiceCore::Claim(long timeout) {
    if (!open_) return Finish(OPOS_E_CLOSED);
    // Any timeout from OPOS_FOREVER upwards, 0 included, claims at once.
    if (timeout < OPOS_FOREVER) return Finish(OPOS_E_ILLEGAL);
    numbers_[PIDX_Claimed] = 1;  // a simulated device has no other owner to wait for
    return Finish(OPOS_SUCCESS);
}

long ServiceCore::Release() {
    if (!open_) return Finish(OPOS_E_CLOSED);
    if (!numbers_[PIDX_Claimed]) return Finish(OPOS_E_NOTCLAIMED);
    // Releasing also disables, so after a new claim the device must be enabled again.
    numbers_[PIDX_DeviceEnabled] = 0;
    numbers_[PIDX_Claimed] = 0;
    return Finish(OPOS_SUCCESS);
}

long ServiceCore::CheckHealth(long level) {
    // Only an enabled device checks health, and every accepted level gives the same text.
    const long rc = Enabled();
    if (rc != OPOS_SUCCESS) return Finish(rc);
    if (level < OPOS_CH_INTERNAL || level > OPOS_CH_INTERACTIVE) return Finish(OPOS_E_ILLEGAL);
    strings_[PIDX_CheckHealthText] = L"Internal HCheck: Successful";
    return Finish(OPOS_SUCCESS);
}

long ServiceCore::ClearInput() {
    if (!open_) return Finish(OPOS_E_CLOSED);
    if (!numbers_[PIDX_Claimed]) return Finish(OPOS_E_NOTCLAIMED);
    // Needs a claim only, not an enabled device.
    input_.Clear();
    return Finish(OPOS_SUCCESS);
}

long ServiceCore::Enabled() const noexcept {
    if (!open_) return OPOS_E_CLOSED;
    // Both indices are defined in the constructor, so at finds them.
    if (!numbers_.at(PIDX_Claimed)) return OPOS_E_NOTCLAIMED;
    if (!numbers_.at(PIDX_DeviceEnabled)) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

long ServiceCore::GetNumber(long index) const {
    switch (index) {
    // These four are computed live, never read from the table; ResultCode reads OPOS_E_CLOSED
    // while closed, whatever Finish last stored.
    case PIDX_ResultCode: return open_ ? resultCode_ : OPOS_E_CLOSED;
    case PIDX_ResultCodeExtended: return resultCodeExtended_;
    case PIDX_State: return !open_ ? OPOS_S_CLOSED : input_.HasError() ? OPOS_S_ERROR : OPOS_S_IDLE;
    case PIDX_DataCount: return input_.DataCount();
    default: break;
    }
    // The device answers first for its live values; an index nobody defined reads as 0.
    if (const std::optional<long> own = device_->Number(index)) return *own;
    const auto found = numbers_.find(index);
    return found == numbers_.end() ? 0 : found->second;
}

std::wstring ServiceCore::GetString(long index) const {
    const auto found = strings_.find(index);
    return found == strings_.end() ? std::wstring() : found->second;
}

void ServiceCore::SetNumber(long index, long value) {
    if (!open_) {
        Finish(OPOS_E_CLOSED);
        return;
    }
    // Enabling needs a claim; disabling does not.
    if (index == PIDX_DeviceEnabled && value != 0 && !numbers_[PIDX_Claimed]) {
        Finish(OPOS_E_NOTCLAIMED);
        return;
    }
    // A device's answer, success or not, is final and the core stores nothing; nullopt means
    // "store it if writable".
    if (const std::optional<long> own = device_->SetNumber(*this, index, value)) {
        Finish(*own);
        return;
    }
    if (!writable_.count(index)) {
        Finish(OPOS_E_ILLEGAL);
        return;
    }
    numbers_[index] = value;
    Finish(OPOS_SUCCESS);
    AskForDelivery();  // enabling, unfreezing or re-arming data events may let queued input go
}

void ServiceCore::SetString(long, const std::wstring&) { Finish(open_ ? OPOS_E_ILLEGAL : OPOS_E_CLOSED); }

bool ServiceCore::QueueData(InputRecord record) {
    // Input fed while the device is not enabled is dropped, and false tells the feed to answer
    // kNotEnabled.
    if (!IsEnabled()) return false;
    input_.AddData(std::move(record));
    AskForDelivery();
    return true;
}

bool ServiceCore::QueueError(long extended, long locus) {
    if (!IsEnabled()) return false;
    input_.AddError(extended, locus);
    AskForDelivery();
    return true;
}

bool ServiceCore::CanDeliver() const {
    // All four must hold: enabled, data events armed, not frozen, and something due.
    return IsEnabled() && numbers_.at(PIDX_DataEventEnabled) && !numbers_.at(PIDX_FreezeEvents) &&
           input_.Next().kind != InputQueue::Kind::None;
}

void ServiceCore::AskForDelivery() {
    // Only a request; DeliverNext later checks again, since properties may change in between.
    if (CanDeliver()) port_.RequestDelivery();
}

void ServiceCore::Store(const PropertyValue& value) {
    if (value.index >= PIDX_STRING) strings_[value.index] = value.text;
    else numbers_[value.index] = value.number;
}

void ServiceCore::Publish(const InputRecord& record) {
    for (const PropertyValue& value : record.always) Store(value);
    for (const PropertyValue& value : device_->Decoding(*this) ? record.decoded : record.raw) Store(value);
}

void ServiceCore::DeliverNext() {
    // Checked again because properties may have changed since the request.
    if (!CanDeliver()) return;
    const InputQueue::Event event = input_.Next();
    if (event.kind == InputQueue::Kind::Data) {
        // The values are stored before the event fires, so the handler reads this input's
        // properties.
        Publish(input_.TakeData());
        numbers_[PIDX_DataEventEnabled] = 0;  // the handler re-arms it for the next input
        // With AutoDisable each data event disables the device, so further input waits until it is
        // enabled again.
        if (numbers_[PIDX_AutoDisable]) numbers_[PIDX_DeviceEnabled] = 0;
        port_.FireData(0);
    } else {
        // With data still queued behind an INPUT_DATA error, data events stay armed for it.
        if (event.locus != OPOS_EL_INPUT_DATA) numbers_[PIDX_DataEventEnabled] = 0;
        // Returns the handler's response; the handler may close the service while it runs.
        const long response = port_.FireError(OPOS_E_EXTENDED, event.extended, event.locus, event.offered);
        // A close during the handler has already emptied the queue, so nothing is resolved.
        if (open_) input_.Resolve(event, response);
    }
    // Asks again so that the next item goes out on its own request.
    AskForDelivery();
}

std::wstring ServiceCore::Feed(const std::wstring& line) {
    const FeedText command(line);
    // Answered for every device kind, with live values read through GetNumber.
    if (command.Verb() == L"state") {
        return L"OK State=" + std::to_wstring(GetNumber(PIDX_State)) +
               L" Claimed=" + std::to_wstring(GetNumber(PIDX_Claimed)) +
               L" DeviceEnabled=" + std::to_wstring(GetNumber(PIDX_DeviceEnabled)) +
               L" DataEventEnabled=" + std::to_wstring(GetNumber(PIDX_DataEventEnabled)) +
               L" FreezeEvents=" + std::to_wstring(GetNumber(PIDX_FreezeEvents)) +
               L" DataCount=" + std::to_wstring(GetNumber(PIDX_DataCount));
    }
    // Only for devices that take input; for the display, "error" falls through to the device and
    // then to unknown.
    if (command.Verb() == L"error" && device_->TakesInput()) {
        long extended = 0, locus = 0;
        // A missing or non-numeric extended code, or a locus other than 0, OPOS_EL_INPUT or
        // OPOS_EL_INPUT_DATA, gets the usage reply.
        if (!command.Number(0, &extended) || (command.Count() > 1 && !command.Number(1, &locus)) ||
            (locus != 0 && locus != OPOS_EL_INPUT && locus != OPOS_EL_INPUT_DATA))
            return L"ERROR usage: error <extended> [2|3]";
        return QueueError(extended, locus) ? L"OK queued" : kNotEnabled;
    }
    // Device verbs are tried after the core's, so no device can take over "state", or "error" when
    // it takes input.
    if (std::optional<std::wstring> reply = device_->Feed(*this, command)) return *reply;
    return L"ERROR unknown command '" + command.Verb() + L"'";
}

}  // namespace sim
