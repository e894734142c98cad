#pragma once
// Turns the byte stream a host sends to a receipt printer into events. Bytes may come in
// any pieces; a command split across two Feed calls is the same command.
//
// Real-time commands (DLE EOT, DLE ENQ, DLE DC4) are recognised wherever a command may
// start, also right after a stray ESC, GS or FS, but never inside another command's
// parameters or data: in ESC p 0 0x10 0x04 the 0x10 0x04 are pulse times.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandTable.h"
#include "EscPosEvent.h"

namespace printersim {

class EscPosParser {
public:
    // A command announcing more data than this is refused at once and the bytes after it
    // are read as new input: one garbled length must not make the printer swallow
    // gigabytes. Every length-prefixed command (at most 65535 bytes) fits.
    static constexpr uint64_t kMaxCommandData = uint64_t{1} << 20;

    std::vector<EscPosEvent> Feed(const uint8_t* data, size_t size);

    // True between commands.
    bool Idle() const { return state_ == State::Ground; }

private:
    enum class State { Ground, Code, Params, Data, UntilNul };

    void Take(uint8_t byte, std::vector<EscPosEvent>& out);
    void Ground(uint8_t byte, std::vector<EscPosEvent>& out);
    void Code(uint8_t byte, std::vector<EscPosEvent>& out);
    // Moves on to the command's next stretch, or completes it.
    void Advance(std::vector<EscPosEvent>& out);
    void Complete(std::vector<EscPosEvent>& out);
    // The actions that show on the receipt: barcodes, their settings, pictures, code tables.
    void CompleteReceiptCommand(std::vector<EscPosEvent>& out);

    State state_ = State::Ground;
    uint8_t prefix_ = 0;
    const CommandShape* shape_ = nullptr;
    std::vector<uint8_t> params_;
    std::string data_;   // the data of a command that keeps it (KeepsData)
    bool keep_ = false;
    uint64_t left_ = 0;  // parameter or data bytes still to come in this stretch
    unsigned step_ = 0;
};

}  // namespace printersim
