// Line display page: the memo's lines row by row, and one character at a time from the list.
#include <string>
#include <vector>

#include "BarcodeUtilU.h"
#include "MainDlgU.h"

namespace vantrel {
namespace {

constexpr long DISP_DT_NORMAL = 0;
constexpr long DISP_DT_BLINK = 1;

// The memo's lines as the memo shows them (a wrapped line counts as two); a final empty line,
// the one after a closing line break, is none.
std::vector<std::string> MemoLines(HWND memo) {
    int count = static_cast<int>(::SendMessageA(memo, EM_GETLINECOUNT, 0, 0));
    auto lineLength = [memo](int line) {
        const LRESULT start = ::SendMessageA(memo, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        return start < 0 ? 0 : static_cast<int>(::SendMessageA(memo, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    };
    if (count > 0 && lineLength(count - 1) == 0) --count;
    std::vector<std::string> lines;
    for (int line = 0; line < count; ++line) {
        // EM_GETLINE takes the buffer size in its first word and needs room for at least that.
        std::string text(static_cast<size_t>(lineLength(line)) + sizeof(WORD), '\0');
        *reinterpret_cast<WORD*>(text.data()) = static_cast<WORD>(text.size());
        const LRESULT copied =
            ::SendMessageA(memo, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
        lines.push_back(std::move(text));
    }
    return lines;
}

}  // namespace

void TForm1::btnDisplayTextClick(int) {
    OposControl* control = ControlByTag(1);
    if (!control) return;
    const MemberCalls& display = control->Members();
    const long attribute = IsTicked("cbBlink") ? DISP_DT_BLINK : DISP_DT_NORMAL;
    display.Call("ClearText");
    long row = display.Get("CursorRow").AsLong();
    for (const std::string& line : MemoLines(Control("memLineSimpDisp"))) {
        display.Put("CursorColumn", 0);
        if (row < display.Get("Rows").AsLong()) {
            display.Put("CursorRow", row);
            display.Call("DisplayText", {line, attribute});
        }
        row = display.Get("CursorRow").AsLong() + 1;
    }
}

void TForm1::btnClearSimpDispClick(int) { SetText("memLineSimpDisp", ""); }

void TForm1::Button13Click(int) {
    OposControl* control = ControlByTag(1);
    if (!control) return;
    HWND list = Control("lbLDTestChsrList");
    const LRESULT selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected < 0) return;
    std::string item(static_cast<size_t>(::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0)) + 1, '\0');
    item.resize(static_cast<size_t>(
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(item.data()))));
    int code = 0;
    if (!ParseInt(item, code) || code <= 0) return;
    const std::string character(1, static_cast<char>(code));
    const long result = control->Members().Call("DisplayText", {character, DISP_DT_NORMAL}).AsLong();
    Log(std::string("Line Display") + ".DisplayText('" + character + "',0) = " + std::to_string(result));
}

void TForm1::lbLDTestChsrListClick(int sender) {
    if (IsTicked("cbLDAutoTest")) Button13Click(sender);
}

}  // namespace vantrel
