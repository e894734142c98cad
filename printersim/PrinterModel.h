#pragma once
// The printer behind the port: two drawers on the kick connector (drawer 1 on pin 2,
// drawer 2 on pin 5) sharing one sense line on pin 3, the receipt journal, and the faults a
// test can switch on. Free of I/O: every call returns what should happen outside.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "EscPosEvent.h"
#include "EscPosParser.h"
#include "Receipt.h"
#include "TextDecoder.h"

namespace printersim {

// How the drawer switch reaches bit 2 of the status: which level an open drawer gives.
enum class Wiring { OpenReads0, OpenReads1 };

const char* WiringName(Wiring wiring);

struct Pulse {
    int pin;
    int ms;
    bool operator==(const Pulse& other) const { return pin == other.pin && ms == other.ms; }
};

struct Reply {
    std::vector<uint8_t> bytes;
    unsigned delayMs;
};

// What a call made happen outside the model.
struct Effects {
    std::vector<Reply> replies;         // bytes for the host
    std::vector<std::string> journal;   // finished receipt lines
    std::vector<std::string> events;    // one-line notices, e.g. "pulse pin=2 ms=448 drawer=1 open"
    std::vector<Receipt> receipts;      // receipts a cut finished

    void Append(Effects&& more);
};

class PrinterModel {
public:
    static constexpr int kDrawers = 2;
    static constexpr int kDefaultMinPulseMs = 100;
    // Bounds on what a host can make the model hold.
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxHeldEvents = 65536;
    static constexpr size_t kMaxHeldBytes = size_t{64} << 20;  // barcode and picture data held offline
    static constexpr size_t kMaxPulseLog = 10000;
    static constexpr size_t kMaxReceiptBytes = size_t{16} << 20;  // beyond it the picture is cut short
    // Barcode settings after power-on and ESC @.
    static constexpr int kDefaultBarcodeHeight = 162;
    static constexpr int kDefaultModuleWidth = 3;

    // Bytes from the host.
    Effects Receive(const uint8_t* data, size_t size);

    // Settings and hands-on actions. Drawers count from 1; a bad drawer number is refused.
    [[nodiscard]] bool SetDrawer(int drawer, bool open);
    void SetWiring(Wiring wiring) { wiring_ = wiring; }
    [[nodiscard]] bool SetMinPulse(int drawer, int ms);  // drawer 0: both
    // Going online again carries out what the printer held while offline.
    Effects SetOffline(bool offline);
    void SetPlugged(bool plugged) { plugged_ = plugged; }
    void SetReplyDelay(unsigned ms) { replyDelayMs_ = ms; }
    void SetGarbage(bool garbage) { garbage_ = garbage; }
    // The pulses driven since the last call, and how many did not fit the log.
    std::vector<Pulse> TakePulses(size_t* dropped = nullptr);
    // The DLE EOT requests the host sent since the last call, answered or not.
    size_t TakeStatusRequests();
    // The unfinished line, as a journal line, for a clean stop.
    Effects FlushJournal();
    // What was printed since the last cut.
    const Receipt& CurrentReceipt() const { return receipt_; }
    unsigned CodePage() const { return decoder_.CodePage(); }

    bool DrawerOpen(int drawer) const;
    int MinPulse(int drawer) const;
    // The sense line reads "drawer open" when any drawer is open.
    bool SenseOpen() const;
    // The level of pin 3 as the wiring gives it.
    bool SenseLevel() const { return SenseOpen() == (wiring_ == Wiring::OpenReads1); }
    uint8_t RealtimeStatus(int n) const;
    Wiring GetWiring() const { return wiring_; }
    bool Offline() const { return offline_; }
    bool Plugged() const { return plugged_; }
    unsigned ReplyDelay() const { return replyDelayMs_; }
    bool Garbage() const { return garbage_; }
    size_t HeldEvents() const { return held_.size(); }

private:
    static bool ActsAtOnce(const EscPosEvent& event);
    void Carry(const EscPosEvent& event, Effects& effects);
    void Drive(const EscPosEvent& pulse, Effects& effects);
    void Answer(uint8_t status, Effects& effects) const;
    void EndLine(Effects& effects);
    void Print(const EscPosEvent& event, Effects& effects);
    // Adds an item to the receipt picture, within kMaxReceiptBytes.
    void Keep(ReceiptItem item, Effects& effects);
    void ResetPrintSettings();

    EscPosParser parser_;
    std::array<bool, kDrawers> open_{};
    std::array<int, kDrawers> minPulseMs_{kDefaultMinPulseMs, kDefaultMinPulseMs};
    Wiring wiring_ = Wiring::OpenReads1;
    bool offline_ = false;
    bool plugged_ = true;
    unsigned replyDelayMs_ = 0;
    bool garbage_ = false;
    std::string line_;  // UTF-8
    size_t lineBytes_ = 0;  // printed bytes in line_
    TextDecoder decoder_;
    int barcodeHeight_ = kDefaultBarcodeHeight;
    int moduleWidth_ = kDefaultModuleWidth;
    int hri_ = 0;
    Receipt receipt_;
    size_t receiptBytes_ = 0;
    bool receiptFull_ = false;
    std::deque<EscPosEvent> held_;
    size_t heldDropped_ = 0;
    size_t heldBytes_ = 0;
    std::vector<Pulse> pulses_;
    size_t statusRequests_ = 0;
    size_t pulsesDropped_ = 0;
};

}  // namespace printersim
