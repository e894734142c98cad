#include "PortTable.h"

#include "TimedIo.h"

namespace portlib {
namespace {

TransferLimit WriteLimit(const OpenDevice& device) noexcept {
    return {device.writeTimeoutMs, device.driverTimeouts};
}

TransferLimit ReadLimit(const OpenDevice& device) noexcept {
    return {device.readTimeoutMs, device.driverTimeouts};
}

}  // namespace

PortTable::Slot* PortTable::SlotFor(int index) noexcept {
    if (index < 1 || index > kMaxPortIndex) return nullptr;
    return &slots_[index - 1];
}

bool PortTable::Open(int index, Opener open) noexcept {
    Slot* slot = SlotFor(index);
    if (!slot) return false;
    SlotLock hold(*slot);
    if (!slot->device.file) {
        slot->device = open(index);
        slot->users = 0;
    }
    if (!slot->device.file) return false;
    ++slot->users;
    return true;
}

bool PortTable::Close(int index) noexcept {
    Slot* slot = SlotFor(index);
    if (!slot) return false;
    SlotLock hold(*slot);
    if (!slot->device.file) return false;
    if (--slot->users <= 0) {
        slot->device = OpenDevice{};
        slot->users = 0;
    }
    return true;
}

int PortTable::Write(int index, const BYTE* buffer, int count) noexcept {
    Slot* slot = SlotFor(index);
    if (!slot || !buffer || count <= 0) return 0;
    SlotLock hold(*slot);
    if (!slot->device.file) return 0;
    // A write starts a new exchange with the printer: an answer nobody read by now (one that
    // came after its read timed out, or extra bytes) would be taken for the next one's.
    // Not every device is a comm device; those keep their input.
    (void)::PurgeComm(slot->device.file.get(), PURGE_RXCLEAR);
    return TimedWrite(slot->device.file.get(), buffer, count, WriteLimit(slot->device));
}

int PortTable::Read(int index, BYTE* buffer, int count) noexcept {
    Slot* slot = SlotFor(index);
    if (!slot || !buffer || count <= 0) return 0;
    SlotLock hold(*slot);
    if (!slot->device.file) return 0;
    return TimedRead(slot->device.file.get(), buffer, count, ReadLimit(slot->device));
}

}  // namespace portlib
