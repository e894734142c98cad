#pragma once
// The shapes of the ESC/POS commands the printer knows: how many bytes follow the two code
// bytes, and what a complete command means. Everything not in the table is skipped as its
// two code bytes alone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace printersim {

constexpr uint8_t kDle = 0x10;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kFs = 0x1C;
constexpr uint8_t kGs = 0x1D;

// The next stretch of a command after its fixed parameters.
struct CommandStep {
    enum class Kind {
        Params,    // `count` more parameter bytes, kept for the next step
        Data,      // `count` data bytes, skipped
        UntilNul,  // data bytes up to and including a NUL, at most `count`
        Done,
    };
    Kind kind;
    uint64_t count;
};

// Called with the parameters read so far and a step number counting from 0, as long as it
// does not answer Done.
using MoreSteps = CommandStep (*)(const std::vector<uint8_t>& params, unsigned step);

// What a complete command does; the parser turns it into an event.
enum class CommandAction {
    None,
    Kick,            // ESC p m t1 t2
    RealtimeKick,    // DLE DC4 fn m t
    RealtimeStatus,  // DLE EOT n
    FeedLines,       // ESC d n
    PrintBuffer,     // ESC J n
    Initialize,      // ESC @
    Cut,             // GS V, ESC i, ESC m
    DrawerSense,     // ESC u n
    PaperStatus,     // ESC v
    TransmitStatus,  // GS r n
    PrinterId,       // GS I n
    Barcode,         // GS k m: both forms, data kept
    BarcodeHeight,   // GS h n
    BarcodeWidth,    // GS w n
    BarcodeHri,      // GS H n
    RasterImage,     // GS v 0 m xL xH yL yH: data kept
    ColumnImage,     // ESC * m nL nH: data kept
    CodeTable,       // ESC t n
};

// The commands whose data the printer keeps to show: barcodes and pictures.
constexpr bool KeepsData(CommandAction action) {
    return action == CommandAction::Barcode || action == CommandAction::RasterImage ||
           action == CommandAction::ColumnImage;
}

struct CommandShape {
    uint8_t prefix;  // DLE, ESC, FS or GS
    uint8_t code;
    const char* name;
    uint8_t params;            // fixed parameter bytes after the code
    MoreSteps more;            // nullptr: nothing after the fixed parameters
    CommandAction action;
};

// nullptr when the printer does not know the command.
const CommandShape* FindCommand(uint8_t prefix, uint8_t code);

}  // namespace printersim
