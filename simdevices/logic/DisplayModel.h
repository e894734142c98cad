#pragma once
// What a two-row, twenty-column line display shows: a character and a blink flag per cell and
// a cursor. Text goes in at the cursor, which moves right; what passes the last column is
// dropped (no wrap); a control character shows as a middle dot. No I/O, no COM.
#include <string>
#include <vector>

namespace sim {

class DisplayModel {
public:
    static constexpr long kRows = 2;
    static constexpr long kColumns = 20;
    static constexpr wchar_t kControlGlyph = L'\u00B7';

    DisplayModel();

    void Clear();  // blanks, no blinking, cursor home
    void Write(const std::wstring& text, bool blink);

    long Row() const noexcept { return row_; }
    long Column() const noexcept { return column_; }
    // False (nothing changes) outside 0..kRows-1 and 0..kColumns: column kColumns is just past
    // the end, where the cursor stands after a full row.
    bool SetRow(long row) noexcept;
    bool SetColumn(long column) noexcept;

    const std::wstring& Text(long row) const { return text_[row]; }
    // "0" and "1" per cell.
    std::wstring BlinkFlags(long row) const;

private:
    std::vector<std::wstring> text_;
    std::vector<std::vector<bool>> blink_;
    long row_ = 0, column_ = 0;
};

}  // namespace sim
