#pragma once
// The character code tables an ESC/POS receipt printer selects with ESC t n, by Windows code
// page. The printer service picks n for a code page; the virtual printer decodes by it.
#include <cstdint>
#include <iterator>

struct EscPosCodePage {
    unsigned codePage;  // Windows code page number
    std::uint8_t table; // n of ESC t n
};

inline constexpr EscPosCodePage kEscPosCodePages[] = {
    {437, 0}, {850, 2}, {1252, 16}, {866, 17}, {852, 18}, {858, 19},
};

// n for a code page; -1 when the printer has no table for it.
constexpr int EscPosTableOf(unsigned codePage) noexcept {
    for (const EscPosCodePage& entry : kEscPosCodePages)
        if (entry.codePage == codePage) return entry.table;
    return -1;
}

// The code page of table n; 0 when n names none of ours.
constexpr unsigned EscPosCodePageOf(int table) noexcept {
    for (const EscPosCodePage& entry : kEscPosCodePages)
        if (entry.table == table) return entry.codePage;
    return 0;
}
