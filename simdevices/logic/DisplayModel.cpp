/*
 * Keeps a kRows by kColumns grid of characters and blink flags, plus a cursor. Write fills cells
 * rightward from the cursor without wrapping, and SetRow and SetColumn move the cursor only within
 * bounds.
 */
#include "DisplayModel.h"

namespace sim {

DisplayModel::DisplayModel() { Clear(); }

void DisplayModel::Clear() {
    text_.assign(kRows, std::wstring(kColumns, L' '));
    blink_.assign(kRows, std::vector<bool>(kColumns, false));
    row_ = column_ = 0;
}

void DisplayModel::Write(const std::wstring& text, bool blink) {
    for (wchar_t c : text) {
        if (column_ >= kColumns) return;
        // Control characters and DEL are stored as kControlGlyph; text past the last column is
        // dropped.
        text_[row_][column_] = c < L' ' || c == 0x7F ? kControlGlyph : c;
        blink_[row_][column_] = blink;
        ++column_;
    }
}

bool DisplayModel::SetRow(long row) noexcept {
    if (row < 0 || row >= kRows) return false;
    row_ = row;
    return true;
}

bool DisplayModel::SetColumn(long column) noexcept {
    // A column equal to kColumns is allowed: the cursor sits just past the end, where Write stores
    // nothing.
    if (column < 0 || column > kColumns) return false;
    column_ = column;
    return true;
}

std::wstring DisplayModel::BlinkFlags(long row) const {
    std::wstring flags;
    for (bool on : blink_[row]) flags += on ? L'1' : L'0';
    return flags;
}

}  // namespace sim
