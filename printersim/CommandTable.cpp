#include "CommandTable.h"

#include <iterator>

namespace printersim {
namespace {

using Step = CommandStep;
using Params = std::vector<uint8_t>;

constexpr Step Done() { return {Step::Kind::Done, 0}; }
constexpr Step MoreParams(uint64_t count) { return {Step::Kind::Params, count}; }
constexpr Step Data(uint64_t count) { return {Step::Kind::Data, count}; }

uint64_t Le16(const Params& p, size_t at) { return p[at] | (uint64_t{p[at + 1]} << 8); }

// ESC ( / GS ( / FS ( fn pL pH d1...dk, k = pL + pH * 256.
Step LengthPrefixed(const Params& p, unsigned step) { return step == 0 ? Data(Le16(p, 1)) : Done(); }

// ESC * m nL nH: n columns of one byte, or of three for the 24-dot modes.
Step BitImage(const Params& p, unsigned step) {
    if (step > 0) return Done();
    const uint64_t columns = Le16(p, 1);
    return Data(p[0] == 32 || p[0] == 33 ? columns * 3 : columns);
}

// ESC & y c1 c2 [x d1...d(y*x)] for each character c1 to c2.
Step UserCharacters(const Params& p, unsigned step) {
    const unsigned characters = p[2] >= p[1] ? p[2] - p[1] + 1u : 0u;
    if (step % 2 == 0) return step / 2 < characters ? MoreParams(1) : Done();
    return Data(uint64_t{p[0]} * p.back());
}

// ESC D n1...nk NUL, at most 32 tab positions.
Step TabStops(const Params&, unsigned step) {
    return step == 0 ? Step{Step::Kind::UntilNul, 33} : Done();
}

// GS * x y: x * y * 8 bytes.
Step DownloadedImage(const Params& p, unsigned step) {
    return step == 0 ? Data(uint64_t{p[0]} * p[1] * 8) : Done();
}

// GS v 0 m xL xH yL yH: x * y bytes.
Step RasterImage(const Params& p, unsigned step) {
    return step == 0 ? Data(Le16(p, 2) * Le16(p, 4)) : Done();
}

// GS 8 L p1 p2 p3 p4: a 32-bit length.
Step LargeData(const Params& p, unsigned step) {
    if (step > 0) return Done();
    return Data(p[1] | (uint64_t{p[2]} << 8) | (uint64_t{p[3]} << 16) | (uint64_t{p[4]} << 24));
}

// GS k m: NUL-terminated data for m = 0 to 6, a count byte and data for m = 65 to 79.
Step Barcode(const Params& p, unsigned step) {
    const uint8_t m = p[0];
    if (m <= 6) return step == 0 ? Step{Step::Kind::UntilNul, 256} : Done();
    if (m >= 65 && m <= 79) {
        if (step == 0) return MoreParams(1);
        if (step == 1) return Data(p[1]);
    }
    return Done();
}

// GS V m [n]: the feed-and-cut forms carry a feed amount.
Step CutFeed(const Params& p, unsigned step) {
    const uint8_t m = p[0];
    const bool feeds = m == 65 || m == 66 || m == 97 || m == 98 || m == 103 || m == 104;
    return step == 0 && feeds ? MoreParams(1) : Done();
}

// FS 2 c1 c2: one 24 x 24 dot character, 72 bytes.
Step KanjiCharacter(const Params&, unsigned step) { return step == 0 ? Data(72) : Done(); }

// FS q n [xL xH yL yH d1...d(x*y*8)] n times.
Step NvImages(const Params& p, unsigned step) {
    if (step % 2 == 0) return step / 2 < p[0] ? MoreParams(4) : Done();
    const size_t header = p.size() - 4;
    return Data(Le16(p, header) * Le16(p, header + 2) * 8);
}

// DLE EOT n: n = 7 and 8 carry one more byte.
Step StatusKind(const Params& p, unsigned step) {
    return step == 0 && (p[0] == 7 || p[0] == 8) ? MoreParams(1) : Done();
}

// DLE DC4 fn: the parameters of each function.
Step RealtimeFunction(const Params& p, unsigned step) {
    if (step > 0) return Done();
    switch (p[0]) {
    case 1: return MoreParams(2);  // m t: drawer kick
    case 2: return MoreParams(2);  // a b: power off
    case 7: return MoreParams(1);  // m: status
    case 8: return MoreParams(7);  // d1...d7: clear buffers
    default: return Done();
    }
}

using A = CommandAction;

const CommandShape kCommands[] = {
    {kDle, 0x04, "DLE EOT", 1, StatusKind, A::RealtimeStatus},
    {kDle, 0x05, "DLE ENQ", 1, nullptr, A::None},
    {kDle, 0x14, "DLE DC4", 1, RealtimeFunction, A::RealtimeKick},

    {kEsc, 0x0C, "ESC FF", 0, nullptr, A::None},
    {kEsc, ' ', "ESC SP", 1, nullptr, A::None},
    {kEsc, '!', "ESC !", 1, nullptr, A::None},
    {kEsc, '$', "ESC $", 2, nullptr, A::None},
    {kEsc, '%', "ESC %", 1, nullptr, A::None},
    {kEsc, '&', "ESC &", 3, UserCharacters, A::None},
    {kEsc, '(', "ESC (", 3, LengthPrefixed, A::None},
    {kEsc, '*', "ESC *", 3, BitImage, A::ColumnImage},
    {kEsc, '-', "ESC -", 1, nullptr, A::None},
    {kEsc, '2', "ESC 2", 0, nullptr, A::None},
    {kEsc, '3', "ESC 3", 1, nullptr, A::None},
    {kEsc, '<', "ESC <", 0, nullptr, A::None},
    {kEsc, '=', "ESC =", 1, nullptr, A::None},
    {kEsc, '?', "ESC ?", 1, nullptr, A::None},
    {kEsc, '@', "ESC @", 0, nullptr, A::Initialize},
    {kEsc, 'D', "ESC D", 0, TabStops, A::None},
    {kEsc, 'E', "ESC E", 1, nullptr, A::None},
    {kEsc, 'G', "ESC G", 1, nullptr, A::None},
    {kEsc, 'J', "ESC J", 1, nullptr, A::PrintBuffer},
    {kEsc, 'K', "ESC K", 1, nullptr, A::PrintBuffer},
    {kEsc, 'L', "ESC L", 0, nullptr, A::None},
    {kEsc, 'M', "ESC M", 1, nullptr, A::None},
    {kEsc, 'R', "ESC R", 1, nullptr, A::None},
    {kEsc, 'S', "ESC S", 0, nullptr, A::None},
    {kEsc, 'T', "ESC T", 1, nullptr, A::None},
    {kEsc, 'U', "ESC U", 1, nullptr, A::None},
    {kEsc, 'V', "ESC V", 1, nullptr, A::None},
    {kEsc, 'W', "ESC W", 8, nullptr, A::None},
    {kEsc, '\\', "ESC \\", 2, nullptr, A::None},
    {kEsc, 'a', "ESC a", 1, nullptr, A::None},
    {kEsc, 'c', "ESC c", 2, nullptr, A::None},
    {kEsc, 'd', "ESC d", 1, nullptr, A::FeedLines},
    {kEsc, 'e', "ESC e", 1, nullptr, A::PrintBuffer},
    {kEsc, 'f', "ESC f", 2, nullptr, A::None},
    {kEsc, 'i', "ESC i", 0, nullptr, A::Cut},
    {kEsc, 'm', "ESC m", 0, nullptr, A::Cut},
    {kEsc, 'p', "ESC p", 3, nullptr, A::Kick},
    {kEsc, 'r', "ESC r", 1, nullptr, A::None},
    {kEsc, 't', "ESC t", 1, nullptr, A::CodeTable},
    {kEsc, 'u', "ESC u", 1, nullptr, A::DrawerSense},
    {kEsc, 'v', "ESC v", 0, nullptr, A::PaperStatus},
    {kEsc, '{', "ESC {", 1, nullptr, A::None},

    {kFs, '!', "FS !", 1, nullptr, A::None},
    {kFs, '&', "FS &", 0, nullptr, A::None},
    {kFs, '(', "FS (", 3, LengthPrefixed, A::None},
    {kFs, '-', "FS -", 1, nullptr, A::None},
    {kFs, '.', "FS .", 0, nullptr, A::None},
    {kFs, '2', "FS 2", 2, KanjiCharacter, A::None},
    {kFs, 'C', "FS C", 1, nullptr, A::None},
    {kFs, 'S', "FS S", 2, nullptr, A::None},
    {kFs, 'W', "FS W", 1, nullptr, A::None},
    {kFs, 'p', "FS p", 2, nullptr, A::None},
    {kFs, 'q', "FS q", 1, NvImages, A::None},

    {kGs, '!', "GS !", 1, nullptr, A::None},
    {kGs, '$', "GS $", 2, nullptr, A::None},
    {kGs, '(', "GS (", 3, LengthPrefixed, A::None},
    {kGs, '*', "GS *", 2, DownloadedImage, A::None},
    {kGs, '/', "GS /", 1, nullptr, A::None},
    {kGs, '8', "GS 8", 5, LargeData, A::None},
    {kGs, ':', "GS :", 0, nullptr, A::None},
    {kGs, 'B', "GS B", 1, nullptr, A::None},
    {kGs, 'H', "GS H", 1, nullptr, A::BarcodeHri},
    {kGs, 'I', "GS I", 1, nullptr, A::PrinterId},
    {kGs, 'L', "GS L", 2, nullptr, A::None},
    {kGs, 'P', "GS P", 2, nullptr, A::None},
    {kGs, 'T', "GS T", 1, nullptr, A::None},
    {kGs, 'V', "GS V", 1, CutFeed, A::Cut},
    {kGs, 'W', "GS W", 2, nullptr, A::None},
    {kGs, '\\', "GS \\", 2, nullptr, A::None},
    {kGs, '^', "GS ^", 3, nullptr, A::None},
    {kGs, 'a', "GS a", 1, nullptr, A::None},
    {kGs, 'b', "GS b", 1, nullptr, A::None},
    {kGs, 'c', "GS c", 0, nullptr, A::None},
    {kGs, 'f', "GS f", 1, nullptr, A::None},
    {kGs, 'g', "GS g", 4, nullptr, A::None},
    {kGs, 'h', "GS h", 1, nullptr, A::BarcodeHeight},
    {kGs, 'k', "GS k", 1, Barcode, A::Barcode},
    {kGs, 'r', "GS r", 1, nullptr, A::TransmitStatus},
    {kGs, 'v', "GS v", 6, RasterImage, A::RasterImage},
    {kGs, 'w', "GS w", 1, nullptr, A::BarcodeWidth},
};

}  // namespace

const CommandShape* FindCommand(uint8_t prefix, uint8_t code) {
    for (const CommandShape& shape : kCommands) {
        if (shape.prefix == prefix && shape.code == code) return &shape;
    }
    return nullptr;
}

}  // namespace printersim
