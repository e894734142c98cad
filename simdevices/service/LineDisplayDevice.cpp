// A two-row, twenty-column line display; "show" reads back what it shows.
#include "DisplayModel.h"
#include "Devices.h"
#include "FeedText.h"
#include "OposLineDisplay.h"
#include "ServiceCore.h"

namespace sim {
namespace {

using namespace opos;

// The first entry is the initial CharacterSet. SetNumber accepts only values in this array, and
// the list string is what clients read, so the two must name the same sets.
constexpr long kCharacterSets[] = {437, 850, 1252, 997, 998};
constexpr wchar_t kCharacterSetList[] = L"437,850,1252,997,998";

class LineDisplayDevice final : public SimDevice {
public:
    const wchar_t* Description() const noexcept override { return L"Simulated Line Display"; }
    // The display queues no input, so the core's "error" feed command does not apply to it.
    bool TakesInput() const noexcept override { return false; }

    void Define(ServiceCore& core) override {
        // Rows and columns are read-only copies of the model's size; the cursor is never stored in
        // the core but answered from the model by Number.
        core.Define(PIDXDisp_Rows, DisplayModel::kRows);
        core.Define(PIDXDisp_Columns, DisplayModel::kColumns);
        core.Define(PIDXDisp_CharacterSet, kCharacterSets[0], true);
        core.Define(PIDXDisp_CharacterSetList, kCharacterSetList);
    }

    // nullopt hands the index back to the core's stored values.
    std::optional<long> Number(long index) const override {
        if (index == PIDXDisp_CursorRow) return model_.Row();
        if (index == PIDXDisp_CursorColumn) return model_.Column();
        return std::nullopt;
    }

    std::optional<long> SetNumber(ServiceCore&, long index, long value) override {
        switch (index) {
        // The model refuses an out-of-range position without moving the cursor.
        case PIDXDisp_CursorRow: return model_.SetRow(value) ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
        case PIDXDisp_CursorColumn: return model_.SetColumn(value) ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
        // A listed value returns nullopt so that the core stores it as a writable property; any
        // other value is refused and not stored.
        case PIDXDisp_CharacterSet:
            for (long set : kCharacterSets)
                if (set == value) return std::nullopt;  // stored
            return OPOS_E_ILLEGAL;
        // Other writes fall through to the core's writability check.
        default: return std::nullopt;
        }
    }

    long ClearText() override {
        model_.Clear();
        return OPOS_SUCCESS;
    }

    long DisplayText(const std::wstring& text, long attribute) override {
        // Any other attribute is refused before anything is written.
        if (attribute != DISP_DT_NORMAL && attribute != DISP_DT_BLINK) return OPOS_E_ILLEGAL;
        model_.Write(text, attribute == DISP_DT_BLINK);
        return OPOS_SUCCESS;
    }

    long DisplayTextAt(long row, long column, const std::wstring& text, long attribute) override {
        // Saved because a valid row with a bad column would otherwise leave the row moved. For
        // example, row 1, column 21 from cursor 0,5 moves to row 1, fails on the column, and is
        // put back to 0,5.
        const long savedRow = model_.Row(), savedColumn = model_.Column();
        if (!model_.SetRow(row) || !model_.SetColumn(column)) {
            model_.SetRow(savedRow);
            model_.SetColumn(savedColumn);
            return OPOS_E_ILLEGAL;
        }
        // On success the cursor stays where the text ended, as after DisplayText.
        return DisplayText(text, attribute);
    }

    // "OK <row 0>|<row 1>|<blink flags 0>|<blink flags 1>", rows padded to full width.
    std::optional<std::wstring> Feed(ServiceCore&, const FeedText& command) override {
        // Any other verb falls back to the core, which answers it as unknown.
        if (command.Verb() != L"show") return std::nullopt;
        return L"OK " + model_.Text(0) + L"|" + model_.Text(1) + L"|" + model_.BlinkFlags(0) + L"|" +
               model_.BlinkFlags(1);
    }

private:
    DisplayModel model_;
};

}  // namespace

std::unique_ptr<SimDevice> MakeLineDisplay() { return std::make_unique<LineDisplayDevice>(); }

}  // namespace sim
