/*
 * A byte-at-a-time state machine that turns a host's printer stream into EscPosEvents. Feed passes
 * each byte to Take, which routes it by state_: Ground collects text and spots a prefix, Code
 * looks up the command's shape, Params and Data count down left_, and UntilNul waits for a NUL.
 * Advance asks the shape's `more` callback for each further stretch. Complete, with
 * CompleteReceiptCommand, turns the gathered params_ and data_ into events. All of this state
 * stays in the parser between calls, so a command may arrive across any number of Feed calls.
 */
#include "EscPosParser.h"

#include <cstdio>
#include <string>

#include "escpos_code_pages.h"

namespace printersim {
namespace {

constexpr uint8_t kHt = 0x09;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kLastFunctionA = 6;  // GS k m: m = 0 to 6 end in NUL
constexpr uint8_t kLastSymbology = 8;  // CODE128

// Bytes from 0x80 up count as text so that the model's code-page decoder can map them. DEL and the
// control bytes below 0x20, except HT, do not count as text.
bool Printable(uint8_t byte) { return (byte >= 0x20 && byte != 0x7F) || byte == kHt; }

std::string Hex(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Called only with one of the four prefixes that Ground accepts, so the default stands for GS.
const char* PrefixName(uint8_t prefix) {
    switch (prefix) {
    case kDle: return "DLE";
    case kEsc: return "ESC";
    case kFs: return "FS";
    default: return "GS";
    }
}

// Consecutive printable bytes grow one Text event, and any other event in between, such as the
// Feed for LF, starts a new one. `out` is new for each Feed call, so text split across two calls
// gives two Text events.
void AppendText(uint8_t byte, std::vector<EscPosEvent>& out) {
    if (out.empty() || out.back().kind != EscPosEvent::Kind::Text) {
        out.push_back(EscPosEvent::MakeText({}));
    }
    out.back().text.push_back(static_cast<char>(byte));
}

// m of ESC p and DLE DC4: 0 or '0' drives pin 2, 1 or '1' pin 5; 0 for anything else.
int KickPin(uint8_t m) {
    if (m == 0 || m == '0') return 2;
    if (m == 1 || m == '1') return 5;
    return 0;
}

// Builds the text of an Ignored event: Described("DLE DC4 1", "m", 7) gives "DLE DC4 1 m=7".
std::string Described(const char* name, const char* param, uint8_t value) {
    return std::string(name) + " " + param + "=" + std::to_string(value);
}

// ESC * sends a column of 8 dots as one byte and of 24 dots as three, top dot in the high
// bit: turned into rows like GS v 0's.
std::string ColumnsToRows(const std::string& columns, int width, int height) {
    // Example: width 3 and height 24 give rowBytes 1 and bytesPerColumn 3. Dot (x=2, y=10) is bit
    // 0x20 of input byte 2*3+1=7 and lands as bit 0x20 of output byte 10. The function reads width
    // * bytesPerColumn input bytes.
    const int rowBytes = (width + 7) / 8;
    const int bytesPerColumn = height / 8;
    std::string rows(static_cast<size_t>(rowBytes) * height, '\0');
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const auto byte = static_cast<uint8_t>(columns[static_cast<size_t>(x) * bytesPerColumn + y / 8]);
            if (byte & (0x80 >> (y % 8))) rows[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    return rows;
}

}  // namespace

std::vector<EscPosEvent> EscPosParser::Feed(const uint8_t* data, size_t size) {
    std::vector<EscPosEvent> out;
    // A null buffer yields no events and leaves the state unchanged, whatever `size` says.
    if (data == nullptr) return out;
    for (size_t i = 0; i < size; ++i) Take(data[i], out);
    return out;
}

void EscPosParser::Take(uint8_t byte, std::vector<EscPosEvent>& out) {
    // state_ survives between Feed calls, which is what lets a command be split at any byte.
    switch (state_) {
    case State::Ground:
        Ground(byte, out);
        return;
    case State::Code:
        Code(byte, out);
        return;
    case State::Params:
        // Code and Advance set left_ to at least 1 before entering Params or Data, so this
        // decrement never wraps below zero.
        params_.push_back(byte);
        if (--left_ == 0) Advance(out);
        return;
    case State::Data:
        if (keep_) data_.push_back(static_cast<char>(byte));
        if (--left_ == 0) Advance(out);
        return;
    case State::UntilNul:
        // The NUL ends the stretch and is not kept. left_ caps how many bytes may come before it,
        // so a missing NUL ends the stretch after `count` bytes.
        if (keep_ && byte != 0) data_.push_back(static_cast<char>(byte));
        if (byte == 0 || --left_ == 0) Advance(out);
        return;
    }
}

void EscPosParser::Ground(uint8_t byte, std::vector<EscPosEvent>& out) {
    // The prefix starts a command, and nothing is emitted until the code byte arrives.
    if (byte == kDle || byte == kEsc || byte == kFs || byte == kGs) {
        prefix_ = byte;
        state_ = State::Code;
    } else if (byte == kLf) {
        out.push_back(EscPosEvent::MakeFeed(1));
    } else if (Printable(byte)) {
        AppendText(byte, out);
    }
    // CR, NUL and the other control bytes print nothing.
}

void EscPosParser::Code(uint8_t byte, std::vector<EscPosEvent>& out) {
    if (byte == kDle) {
        // A real-time command after a lone prefix: the prefix was a stray byte.
        prefix_ = kDle;
        return;
    }
    // A null result means the pair of prefix and code byte has no shape.
    shape_ = FindCommand(prefix_, byte);
    if (shape_ == nullptr) {
        state_ = State::Ground;
        // After an unmatched DLE, the byte is re-read as ordinary input, so a printable byte still
        // prints. After ESC, FS or GS, the byte is consumed and reported as unknown.
        if (prefix_ == kDle) {
            Ground(byte, out);  // DLE alone is no command
        } else {
            out.push_back(EscPosEvent::MakeIgnored(std::string("unknown ") + PrefixName(prefix_) +
                                                   " " + Hex(byte)));
        }
        return;
    }
    // Cleared for each command; data_ may have been moved out into the previous command's event.
    params_.clear();
    data_.clear();
    // The data of commands that don't keep it is counted through and dropped.
    keep_ = KeepsData(shape_->action);
    // step_ numbers the calls to shape_->more for this command, starting at 0.
    step_ = 0;
    if (shape_->params > 0) {
        state_ = State::Params;
        left_ = shape_->params;
    } else {
        // A command without fixed parameters may still get stretches from `more`, or it completes
        // at once.
        Advance(out);
    }
}

void EscPosParser::Advance(std::vector<EscPosEvent>& out) {
    // `more` sees the parameters read so far and the step number, and names the next stretch. A
    // shape without `more` completes after its fixed parameters.
    if (shape_->more != nullptr) {
        for (;;) {
            const CommandStep next = shape_->more(params_, step_++);
            if (next.kind == CommandStep::Kind::Done) break;
            // A zero count, for example a length of 0, asks for no byte, so the next step is asked
            // for at once. Entering Params or Data with left_ at 0 would make the next byte's
            // decrement wrap left_.
            if (next.count == 0) continue;  // an empty stretch
            // The check comes before left_ is set, so none of the announced bytes is consumed by
            // this command.
            if (next.kind == CommandStep::Kind::Data && next.count > kMaxCommandData) {
                state_ = State::Ground;
                out.push_back(EscPosEvent::MakeIgnored(std::string(shape_->name) + " with " +
                                                       std::to_string(next.count) + " data bytes"));
                return;
            }
            left_ = next.count;
            switch (next.kind) {
            case CommandStep::Kind::Params: state_ = State::Params; break;
            case CommandStep::Kind::Data: state_ = State::Data; break;
            // The only other kind, UntilNul, reads up to `count` bytes or up to a NUL.
            default: state_ = State::UntilNul; break;
            }
            return;
        }
    }
    Complete(out);
}

void EscPosParser::Complete(std::vector<EscPosEvent>& out) {
    // Returning to Ground first means every branch below leaves the parser idle, even when it
    // emits nothing.
    state_ = State::Ground;
    const std::vector<uint8_t>& p = params_;
    using Kind = EscPosEvent::Kind;
    switch (shape_->action) {
    case CommandAction::None:
        return;
    case CommandAction::Kick:
        // A pin of 0 from KickPin means m was not 0, 1, '0' or '1'. Example: m '1' with t1 25
        // gives a pin-5 pulse of 50 ms, since t1 counts in 2 ms units.
        if (const int pin = KickPin(p[0])) {
            out.push_back(EscPosEvent::MakePulse(pin, p[1] * 2, false));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "m", p[0])));
        }
        return;
    case CommandAction::RealtimeKick:
        if (p[0] != 1) return;  // power off, status, buffer clearing: nothing to show
        // For DLE DC4 1 m t, t runs from 1 to 8 in 100 ms units, so t 3 gives 300 ms. The pulse is
        // real-time, so the model acts on it even while offline.
        if (KickPin(p[1]) == 0) {
            out.push_back(EscPosEvent::MakeIgnored(Described("DLE DC4 1", "m", p[1]), true));
        } else if (p[2] < 1 || p[2] > 8) {
            out.push_back(EscPosEvent::MakeIgnored(Described("DLE DC4 1", "t", p[2]), true));
        } else {
            out.push_back(EscPosEvent::MakePulse(KickPin(p[1]), p[2] * 100, true));
        }
        return;
    case CommandAction::RealtimeStatus:
        // An out-of-range n is still marked real-time, so its notice shows at once even while
        // offline.
        if (p[0] >= 1 && p[0] <= 4) {
            out.push_back(EscPosEvent::MakeRealtimeStatus(p[0]));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "n", p[0]), true));
        }
        return;
    case CommandAction::FeedLines:
        // The event asks for p[0] lines, 0 included, and a Feed of 0 only prints the buffer, the
        // same as PrintBuffer.
        out.push_back(EscPosEvent::MakeFeed(p[0]));
        return;
    case CommandAction::PrintBuffer:
        out.push_back(EscPosEvent::MakeFeed(0));
        return;
    case CommandAction::Initialize:
        out.push_back(EscPosEvent::Make(Kind::Initialize));
        return;
    case CommandAction::Cut:
        out.push_back(EscPosEvent::Make(Kind::Cut));
        return;
    case CommandAction::DrawerSense:
        // Both the binary and the ASCII digit form of n are accepted, as for TransmitStatus and
        // PrinterId below.
        if (p[0] == 0 || p[0] == '0') {
            out.push_back(EscPosEvent::Make(Kind::DrawerSense));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "n", p[0])));
        }
        return;
    case CommandAction::PaperStatus:
        out.push_back(EscPosEvent::Make(Kind::PaperStatus));
        return;
    case CommandAction::TransmitStatus:
        // n 1 and n 2 map onto the same events as the PaperStatus and DrawerSense commands, so the
        // model answers both forms alike.
        if (p[0] == 1 || p[0] == '1') {
            out.push_back(EscPosEvent::Make(Kind::PaperStatus));
        } else if (p[0] == 2 || p[0] == '2') {
            out.push_back(EscPosEvent::Make(Kind::DrawerSense));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "n", p[0])));
        }
        return;
    case CommandAction::Barcode:
    case CommandAction::BarcodeHeight:
    case CommandAction::BarcodeWidth:
    case CommandAction::BarcodeHri:
    case CommandAction::RasterImage:
    case CommandAction::ColumnImage:
    case CommandAction::CodeTable:
        CompleteReceiptCommand(out);
        return;
    case CommandAction::PrinterId:
        // The ASCII form is also brought to 1..3, which the model relies on when it indexes its id
        // table with value - 1.
        if (p[0] >= 1 && p[0] <= 3) {
            out.push_back(EscPosEvent::Make(Kind::PrinterId, p[0]));
        } else if (p[0] >= '1' && p[0] <= '3') {
            out.push_back(EscPosEvent::Make(Kind::PrinterId, p[0] - '0'));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "n", p[0])));
        }
        return;
    }
}

void EscPosParser::CompleteReceiptCommand(std::vector<EscPosEvent>& out) {
    const std::vector<uint8_t>& p = params_;
    using Kind = EscPosEvent::Kind;
    switch (shape_->action) {
    case CommandAction::Barcode:
        // Function A numbers the symbologies from 0, function B from 65.
        if (p[0] <= kLastFunctionA) {
            // Example: m 73 is 65 + 8 and gives symbology 8. An m from 7 to 64 or above 73 is
            // refused. data_ is moved into the event.
            out.push_back(EscPosEvent::MakeBarcode(p[0], std::move(data_)));
        } else if (p[0] >= 65 && p[0] <= 65 + kLastSymbology) {
            out.push_back(EscPosEvent::MakeBarcode(p[0] - 65, std::move(data_)));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "m", p[0])));
        }
        return;
    case CommandAction::BarcodeHeight:
        if (p[0] >= 1) {
            out.push_back(EscPosEvent::Make(Kind::BarcodeHeight, p[0]));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "n", p[0])));
        }
        return;
    case CommandAction::BarcodeWidth:
        if (p[0] >= 1 && p[0] <= 6) {
            out.push_back(EscPosEvent::Make(Kind::BarcodeWidth, p[0]));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "n", p[0])));
        }
        return;
    case CommandAction::BarcodeHri:
        // p[0] & 0x03 maps '2' (0x32) to 2, while binary 0 to 3 pass unchanged.
        if (p[0] <= 3 || (p[0] >= '0' && p[0] <= '3')) {
            out.push_back(EscPosEvent::Make(Kind::BarcodeHri, p[0] & 0x03));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "n", p[0])));
        }
        return;
    case CommandAction::RasterImage:
        // p: '0' m xL xH yL yH; the rows come as they print.
        if (p[0] != 0 && p[0] != '0') {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "fn", p[0])));
        } else {
            // The width comes in bytes, so xL 48 with xH 0 gives 48 * 8 = 384 dots. p[1], the m
            // byte, is not read here.
            const int widthBytes = p[2] | (p[3] << 8);
            const int height = p[4] | (p[5] << 8);
            out.push_back(EscPosEvent::MakeImage("raster", widthBytes * 8, height, std::move(data_)));
        }
        return;
    case CommandAction::ColumnImage:
        if (p[0] == 0 || p[0] == 1 || p[0] == 32 || p[0] == 33) {
            // nL and nH give the column count. m 0 and 1 send 8-dot columns and m 32 and 33 send
            // 24-dot columns, one byte per 8 dots.
            const int columns = p[1] | (p[2] << 8);
            const int height = p[0] >= 32 ? 24 : 8;
            out.push_back(EscPosEvent::MakeImage("column", columns, height,
                                                 ColumnsToRows(data_, columns, height)));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "m", p[0])));
        }
        return;
    case CommandAction::CodeTable:
        // EscPosCodePageOf gives 0 for a table it doesn't know. A known table can still fail later
        // in the model when its decoder lacks that code page.
        if (EscPosCodePageOf(p[0]) != 0) {
            out.push_back(EscPosEvent::Make(Kind::CodeTable, p[0]));
        } else {
            out.push_back(EscPosEvent::MakeIgnored(Described(shape_->name, "n", p[0]) +
                                                   ": no such code table, the current one stays"));
        }
        return;
    // Complete calls this only for the seven receipt actions listed there.
    default:
        return;
    }
}

}  // namespace printersim
