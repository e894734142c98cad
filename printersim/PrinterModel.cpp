/*
 * Simulates the printer behind the parser, holding the drawers, print line, receipt and print
 * settings, and turns events into Effects for the caller. Receive passes bytes through parser_
 * and, depending on plugged_ and offline_, drops, holds or carries out each event. Carry
 * dispatches by kind to Drive for drawer pulses, Answer for status bytes, and EndLine and Print
 * for journal lines and receipt items. Keep bounds the receipt, which a Cut hands over. The
 * control methods change the same state between calls, and SetOffline(false) replays the held
 * events in order.
 */
#include "PrinterModel.h"

#include <utility>

#include "escpos_code_pages.h"

namespace printersim {
namespace {

// Real-time status bits: 1 and 4 are always set; 2 is pin 3 for n = 1 and "cover open"
// for n = 2; 3 is "offline" for n = 1.
constexpr uint8_t kStatusFixed = 0x12;
constexpr uint8_t kStatusBit2 = 0x04;
constexpr uint8_t kStatusOffline = 0x08;
constexpr uint8_t kPrinterIds[] = {0x20, 0x02, 0x64};  // GS I 1 model, 2 type, 3 firmware

const char kCutLine[] = "-------------------------- cut --";

// Pin 2 drives drawer 1, and any other pin, which from the parser is 5, drives drawer 2.
int DrawerOnPin(int pin) { return pin == 2 ? 1 : 2; }

void Move(std::vector<std::string>& to, std::vector<std::string>& from) {
    for (std::string& item : from) to.push_back(std::move(item));
}

}  // namespace

const char* WiringName(Wiring wiring) {
    return wiring == Wiring::OpenReads0 ? "open-reads-0" : "open-reads-1";
}

// Appends in order, so the effects of a later step follow those of an earlier one. The entries
// left in `more` are moved-from.
void Effects::Append(Effects&& more) {
    for (Reply& reply : more.replies) replies.push_back(std::move(reply));
    Move(journal, more.journal);
    Move(events, more.events);
    for (Receipt& receipt : more.receipts) receipts.push_back(std::move(receipt));
}

Effects PrinterModel::Receive(const uint8_t* data, size_t size) {
    Effects effects;
    // The line is read even while unplugged, so the requests sent into the void are counted;
    // nothing of it reaches the printer.
    for (const EscPosEvent& event : parser_.Feed(data, size)) {
        // Counted before the plugged check, so requests sent while unplugged still show in the
        // `requests` count.
        if (event.kind == EscPosEvent::Kind::RealtimeStatus) ++statusRequests_;
        if (!plugged_) continue;
        // When online, every event acts; when offline, only real-time and Ignored events act, and
        // the rest wait in held_.
        if (!offline_ || ActsAtOnce(event)) {
            Carry(event, effects);
            continue;
        }
        // The count and data-byte limits bound memory while offline. Only the first drop is
        // reported, since heldDropped_ resets only when the printer goes online.
        if (held_.size() >= kMaxHeldEvents || heldBytes_ + event.data.size() > kMaxHeldBytes) {
            if (heldDropped_++ == 0) effects.events.push_back("offline buffer full: input dropped");
            continue;
        }
        // A held pulse is noted now, so the log shows that the kick arrived; the drawer moves only
        // when the pulse is replayed.
        if (event.kind == EscPosEvent::Kind::Pulse) {
            effects.events.push_back("pulse pin=" + std::to_string(event.value) +
                                     " ms=" + std::to_string(event.ms) + " held offline");
        }
        heldBytes_ += event.data.size();
        held_.push_back(event);
    }
    return effects;
}

// Ignored events act at once so that their notices show while offline; they change no other state.
bool PrinterModel::ActsAtOnce(const EscPosEvent& event) {
    return event.realtime || event.kind == EscPosEvent::Kind::Ignored;
}

void PrinterModel::Carry(const EscPosEvent& event, Effects& effects) {
    using Kind = EscPosEvent::Kind;
    switch (event.kind) {
    case Kind::Text:
        for (char c : event.text) {
            // lineBytes_ counts received bytes, not the UTF-8 length of line_, so a line wraps
            // after kMaxLineLength input characters whatever their encoding.
            line_ += decoder_.Utf8(static_cast<uint8_t>(c));
            if (++lineBytes_ >= kMaxLineLength) EndLine(effects);
        }
        return;
    case Kind::Feed:
        if (event.value == 0) {
            // Feed 0 prints only a pending line, while Feed n ends n lines. So Feed(3) after "ab"
            // journals "ab" and then two empty lines.
            if (!line_.empty()) EndLine(effects);
            return;
        }
        for (int i = 0; i < event.value; ++i) EndLine(effects);
        return;
    case Kind::Pulse:
        Drive(event, effects);
        return;
    case Kind::RealtimeStatus:
        Answer(RealtimeStatus(event.value), effects);
        return;
    case Kind::DrawerSense:
        Answer(SenseLevel() ? 0x01 : 0x00, effects);
        return;
    case Kind::PaperStatus:
        Answer(0x00, effects);  // paper present
        return;
    case Kind::PrinterId:
        // The parser gives a value of 1 to 3, so value - 1 stays inside the table.
        Answer(kPrinterIds[event.value - 1], effects);
        return;
    case Kind::Initialize:
        line_.clear();  // ESC @ clears the print buffer and the settings
        lineBytes_ = 0;
        ResetPrintSettings();
        return;
    case Kind::Cut:
        if (!line_.empty()) EndLine(effects);
        effects.journal.push_back(kCutLine);
        // The receipt so far goes to the caller and receipt_ starts empty. The size count and full
        // flag reset so the next receipt is bounded afresh.
        effects.receipts.push_back(std::exchange(receipt_, {}));
        receiptBytes_ = 0;
        receiptFull_ = false;
        return;
    case Kind::Barcode:
    case Kind::BarcodeHeight:
    case Kind::BarcodeWidth:
    case Kind::BarcodeHri:
    case Kind::Image:
    case Kind::CodeTable:
        Print(event, effects);
        return;
    case Kind::Ignored:
        effects.events.push_back("ignored " + event.text);
        return;
    }
}

void PrinterModel::Drive(const EscPosEvent& pulse, Effects& effects) {
    if (pulses_.size() < kMaxPulseLog) {
        // Beyond kMaxPulseLog entries, only the dropped count grows, and TakePulses reports it.
        pulses_.push_back({pulse.value, pulse.ms});
    } else {
        ++pulsesDropped_;
    }
    const int drawer = DrawerOnPin(pulse.value);
    bool& open = open_[drawer - 1];
    std::string outcome;
    // An open drawer stays open whatever the pulse length, and a closed one opens only for a pulse
    // at least as long as its minimum. With a minimum of 50, a 50 ms pulse opens the drawer and a
    // 40 ms pulse gives "stays-closed min=50".
    if (open) {
        outcome = "still-open";
    } else if (pulse.ms >= minPulseMs_[drawer - 1]) {
        open = true;
        outcome = "open";
    } else {
        outcome = "stays-closed min=" + std::to_string(minPulseMs_[drawer - 1]);
    }
    effects.events.push_back("pulse pin=" + std::to_string(pulse.value) + " ms=" +
                             std::to_string(pulse.ms) + " drawer=" + std::to_string(drawer) +
                             " " + outcome);
}

// A garbled answer is a wrong byte (every bit flipped, so the fixed bits are wrong too)
// followed by the right one as an extra byte.
void PrinterModel::Answer(uint8_t status, Effects& effects) const {
    // An unplugged printer sends no answer.
    if (!plugged_) return;
    // replyDelayMs_ travels with the reply, and the caller applies it.
    Reply reply{{status}, replyDelayMs_};
    // Example: status 0x12 sends 0xED and then 0x12.
    if (garbage_) reply.bytes = {static_cast<uint8_t>(~status), status};
    effects.replies.push_back(std::move(reply));
}

void PrinterModel::EndLine(Effects& effects) {
    // The journal takes a copy before line_ is moved into the receipt item. The clear() after the
    // move leaves line_ empty whatever the move left in it.
    effects.journal.push_back(line_);
    ReceiptItem text;
    text.bytes = std::move(line_);
    Keep(std::move(text), effects);
    line_.clear();
    lineBytes_ = 0;
}

void PrinterModel::Print(const EscPosEvent& event, Effects& effects) {
    using Kind = EscPosEvent::Kind;
    ReceiptItem item;
    // Setting kinds only update state and return. A barcode takes the settings current when it
    // arrives, so a later height change leaves earlier barcodes as they were.
    switch (event.kind) {
    case Kind::BarcodeHeight:
        barcodeHeight_ = event.value;
        return;
    case Kind::BarcodeWidth:
        moduleWidth_ = event.value;
        return;
    case Kind::BarcodeHri:
        hri_ = event.value;
        return;
    case Kind::CodeTable: {
        const unsigned codePage = EscPosCodePageOf(event.value);
        // A failed Select keeps the current code page, and the failure is reported as an event.
        if (!decoder_.Select(codePage)) {
            effects.events.push_back("ignored ESC t n=" + std::to_string(event.value) + ": code page " +
                                     std::to_string(codePage) + " not available here, " +
                                     std::to_string(decoder_.CodePage()) + " stays");
        }
        return;
    }
    case Kind::Barcode:
        item = {ReceiptItem::Kind::Barcode, event.data, moduleWidth_, barcodeHeight_, event.value, hri_, {}};
        break;
    case Kind::Image:
        item = {ReceiptItem::Kind::Image, event.data, event.value, event.height, 0, 0, event.text};
        break;
    default:
        return;
    }
    // Barcodes and pictures start on a line of their own.
    if (!line_.empty()) EndLine(effects);
    effects.journal.push_back(JournalLine(item));
    Keep(std::move(item), effects);
}

void PrinterModel::Keep(ReceiptItem item, Effects& effects) {
    // Each item counts its bytes plus its fixed size, so many empty lines also fill the bound.
    const size_t size = item.bytes.size() + sizeof item;
    // Once the receipt is full, every item is refused until a Cut resets receiptFull_, and the
    // notice shows only on the first refusal.
    if (receiptFull_ || receiptBytes_ + size > kMaxReceiptBytes) {
        if (!receiptFull_) effects.events.push_back("receipt picture full: the rest until the cut is not drawn");
        receiptFull_ = true;
        return;
    }
    receiptBytes_ += size;
    receipt_.push_back(std::move(item));
}

void PrinterModel::ResetPrintSettings() {
    barcodeHeight_ = kDefaultBarcodeHeight;
    moduleWidth_ = kDefaultModuleWidth;
    hri_ = 0;
    (void)decoder_.Select(TextDecoder::kDefaultCodePage);
}

bool PrinterModel::SetDrawer(int drawer, bool open) {
    if (drawer < 1 || drawer > kDrawers) return false;
    open_[drawer - 1] = open;
    return true;
}

// Drawer 0 means every drawer, while 1 to kDrawers means that one drawer.
bool PrinterModel::SetMinPulse(int drawer, int ms) {
    if (drawer < 0 || drawer > kDrawers || ms < 0) return false;
    for (int d = 1; d <= kDrawers; ++d) {
        if (drawer == 0 || drawer == d) minPulseMs_[d - 1] = ms;
    }
    return true;
}

Effects PrinterModel::SetOffline(bool offline) {
    Effects effects;
    offline_ = offline;
    // Going offline only sets the flag, and going online with nothing held or dropped emits
    // nothing.
    if (offline || (held_.empty() && heldDropped_ == 0)) return effects;
    std::string notice = "online: " + std::to_string(held_.size()) + " held commands carried out";
    if (heldDropped_ > 0) notice += ", " + std::to_string(heldDropped_) + " dropped";
    effects.events.push_back(std::move(notice));
    // offline_ is already false, so each replayed event acts as if just received, in arrival
    // order.
    while (!held_.empty()) {
        Carry(held_.front(), effects);
        held_.pop_front();
    }
    // The counters reset so that the next offline stretch reports its own first drop.
    heldDropped_ = 0;
    heldBytes_ = 0;
    return effects;
}

std::vector<Pulse> PrinterModel::TakePulses(size_t* dropped) {
    // Read and reset together, so each dropped pulse is counted in one reply only.
    if (dropped != nullptr) *dropped = pulsesDropped_;
    pulsesDropped_ = 0;
    return std::exchange(pulses_, {});
}

size_t PrinterModel::TakeStatusRequests() { return std::exchange(statusRequests_, 0); }

Effects PrinterModel::FlushJournal() {
    Effects effects;
    if (!line_.empty()) EndLine(effects);
    return effects;
}

bool PrinterModel::DrawerOpen(int drawer) const {
    return drawer >= 1 && drawer <= kDrawers && open_[drawer - 1];
}

int PrinterModel::MinPulse(int drawer) const {
    return drawer >= 1 && drawer <= kDrawers ? minPulseMs_[drawer - 1] : 0;
}

bool PrinterModel::SenseOpen() const {
    // Reports open when any drawer is open.
    for (bool open : open_) {
        if (open) return true;
    }
    return false;
}

uint8_t PrinterModel::RealtimeStatus(int n) const {
    uint8_t status = kStatusFixed;
    // For n 1, bit 2 is set when SenseLevel() is true and the offline bit when offline. For n 2,
    // being offline shows as bit 2. n 3 and n 4 give only the fixed bits.
    if (n == 1) {
        if (SenseLevel()) status |= kStatusBit2;
        if (offline_) status |= kStatusOffline;
    } else if (n == 2 && offline_) {
        status |= kStatusBit2;  // offline because the cover is open
    }
    return status;
}

}  // namespace printersim
