// Printer page: a line, the character table, transaction mode, barcodes with EAN-128 nibble
// data, stored and direct bitmaps. Every call goes to the receipt station.
#include <windows.h>
#include <commdlg.h>

#include <iterator>
#include <string>

#include "BarcodeUtilU.h"
#include "MainDlgU.h"

namespace vantrel {
namespace {

// OPOS station, alignment, bitmap width, transaction-control and binary-conversion values passed
// unchanged to the printer control's methods.
constexpr long PTR_S_RECEIPT = 2;
constexpr long PTR_BC_CENTER = -2;
constexpr long PTR_BC_TEXT_BELOW = -13;
constexpr long PTR_BM_ASIS = -11;
constexpr long PTR_BM_CENTER = -2;
constexpr long PTR_TP_TRANSACTION = 11;
constexpr long PTR_TP_NORMAL = 12;
constexpr long OPOS_BC_NONE = 0;
constexpr long OPOS_BC_NIBBLE = 1;
// Button3Click stores the bitmap under this number, and Button4Click then sends kPrintStoredBitmap
// as PrintNormal data.
constexpr long kStoredBitmap = 1;
constexpr char kPrintStoredBitmap[] = "\x1b|1B";

// The printer symbology of each item of the barcode type list.
constexpr long BarcodeTypeCodes[] = {110, 101, 102};

std::string Number(long value) { return std::to_string(value); }

// The edit's text as an integer, `fallback` when it is none.
int IntOr(const std::string& text, int fallback) {
    // When ParseInt fails the fallback is returned, so IntOr("abc", 83) gives 83 and the zero here
    // is never returned.
    int value = 0;
    return ParseInt(text, value) ? value : fallback;
}

}  // namespace

void TForm1::btnPrintTestClick(int) {
    OposControl* control = ControlByTag(3);
    if (!control) return;
    const std::string line = TextOf("edPrintLine");
    // CR LF is appended so the line is ended and printed; the log shows the text without it.
    const long result = control->Members().Call("PrintNormal", {PTR_S_RECEIPT, line + "\r\n"}).AsLong();
    Log("PrintNormal(" + line + ") Result = #" + Number(result));
}

void TForm1::btnPrintChrPageClick(int) {
    OposControl* control = ControlByTag(3);
    if (!control) return;
    std::string text = "Character Set ID = " + Number(control->Members().Get("CharacterSet").AsLong()) + ": \r\n";
    // Appends every code from 32 to 255 as "number = character ; ", for example "65 = A ; ", so
    // the printout shows how the current CharacterSet renders each byte. Values above 127 are cast
    // to char and keep their byte value.
    for (int code = 32; code <= 255; ++code) text += Number(code) + " = " + static_cast<char>(code) + " ; ";
    const long result = control->Members().Call("PrintNormal", {PTR_S_RECEIPT, text}).AsLong();
    Log("PrintNormal(" + text + ") Result = #" + Number(result));
}

void TForm1::sbPrintTransactionClick(int sender) {
    OposControl* control = ControlByTag(3);
    if (!control) return;
    // The button's state is read before the call and decides whether a transaction starts or ends.
    const bool down = IsDown(Def(sender).name);
    // The caption follows the button, also when the call fails outright.
    struct CaptionUpdate {
        // The destructor runs both on a normal return and when Call or AsLong throws, so the
        // caption always matches the button's down state.
        TForm1& form;
        int button;
        ~CaptionUpdate() { form.UpdateTransactionButton(button); }
    } captionUpdate{*this, sender};
    const long result =
        control->Members().Call("TransactionPrint", {PTR_S_RECEIPT, down ? PTR_TP_TRANSACTION : PTR_TP_NORMAL}).AsLong();
    const char* call = down ? "TransactionPrint(PTR_S_RECEIPT, PTR_TP_TRANSACTION)"
                            : "TransactionPrint(PTR_S_RECEIPT, PTR_TP_NORMAL)";
    Log(PageNameByTag(3) + "." + call + " Result = #" + Number(result));
}

void TForm1::UpdateTransactionButton(int button) {
    // A negative button index is ignored, so no control is looked up for it.
    if (button < 0) return;
    if (IsDown(Def(button).name))
        SetCaption(button, "End Transaction", kCaptionRed);
    else
        SetCaption(button, "Start Transaction", kCaptionGreen);
}

void TForm1::edBarCodeChange(int) { UpdateEAN128Nibble(); }

void TForm1::cbEAN128NibbleClick(int) { UpdateEAN128Nibble(); }

void TForm1::UpdateEAN128Nibble() {
    std::string data = Trim(TextOf("edBarCode"));
    // When the checkbox is unticked or the trimmed text is empty, the nibble edit is cleared and
    // no conversion is tried.
    if (!IsTicked("cbEAN128Nibble") || data.empty()) return SetText("edEAN128Nibble", "");
    // On a zero return, data is shown as the conversion leaves it. Any other return shows
    // "#ERROR#", and btnPrintBarcodeClick would then print that text.
    SetText("edEAN128Nibble", MakeCode128Nibbles(data, true, "CA") == 0 ? data : "#ERROR#");
}

void TForm1::btnPrintBarcodeClick(int) {
    OposControl* control = ControlByTag(3);
    if (!control) return;
    // CB_GETCURSEL returns CB_ERR (-1) when nothing is selected, and the range check below sends
    // that case to the first symbology.
    const LRESULT item = ::SendMessageA(Control("cbBCType"), CB_GETCURSEL, 0, 0);
    const long symbology = item >= 0 && item < static_cast<LRESULT>(std::size(BarcodeTypeCodes)) ? BarcodeTypeCodes[item]
                                                                                    : BarcodeTypeCodes[0];
    // A height or width that does not parse becomes 83 or 2, and both are written back so the
    // edits show the values actually printed.
    const int height = IntOr(TextOf("edBCH"), 83);
    const int width = IntOr(TextOf("edBCW"), 2);
    SetText("edBCH", Number(height));
    SetText("edBCW", Number(width));
    const bool nibble = IsTicked("cbEAN128Nibble");
    // BinaryConversion is set only for a nibble barcode and is reset on both paths below, so other
    // printer calls never see it.
    if (nibble) control->Members().Put("BinaryConversion", OPOS_BC_NIBBLE);
    // In nibble mode the converted text from edEAN128Nibble is printed, not the raw barcode edit.
    const std::string data = TextOf(nibble ? "edEAN128Nibble" : "edBarCode");
    long result = 0;
    try {
        result = control->Members()
                     .Call("PrintBarCode", {PTR_S_RECEIPT, data, symbology, height, width, PTR_BC_CENTER,
                                            PTR_BC_TEXT_BELOW})
                     .AsLong();
    } catch (...) {
        // Nibble conversion is for this one barcode only, whatever became of it.
        control->Members().Put("BinaryConversion", OPOS_BC_NONE);
        // The exception is rethrown unchanged once the conversion has been reset.
        throw;
    }
    // The success path also resets the conversion before logging.
    control->Members().Put("BinaryConversion", OPOS_BC_NONE);
    Log("PrintBarCode(" + data + ") Result = #" + Number(result));
}

// ---- Bitmaps ------------------------------------------------------------------------------

void TForm1::sbSelFileClick(int) {
    const std::optional<std::string> path = PickPicture(TextOf("Edit1"));
    if (path) SetText("Edit1", *path);
}

std::optional<std::string> TForm1::PickPicture(const std::string& fileName) {
    // When a picture dialog is configured, it alone decides the result and the common dialog below
    // is not shown.
    if (settings_.pictureDialog) return settings_.pictureDialog(Handle(), OpenPictureDialog1Filter, fileName);
    // The filter's "|" separators become the dialog's NULs.
    std::string filter = OpenPictureDialog1Filter;
    for (char& ch : filter)
        if (ch == '|') ch = '\0';
    // OPENFILENAME needs the filter list to end in two NULs: this pushed one plus the string's own
    // terminator.
    filter.push_back('\0');
    char path[MAX_PATH] = {};
    // At most MAX_PATH - 1 characters are copied, so the buffer stays NUL-terminated and a longer
    // name is cut short.
    fileName.copy(path, MAX_PATH - 1);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    // On cancel or failure the caller gets nullopt, and sbSelFileClick leaves Edit1 unchanged.
    if (!::GetOpenFileNameA(&dialog)) return std::nullopt;
    return std::string(path);
}

void TForm1::Button3Click(int) {
    OposControl* control = ControlByTag(3);
    if (!control) return;  // the buttons can be enabled before the page is initialised
    // Stores the Edit1 file as bitmap kStoredBitmap for the receipt station, at its own width and
    // centred, for a later Button4Click.
    const long result = control->Members()
                            .Call("SetBitmap", {kStoredBitmap, PTR_S_RECEIPT, TextOf("Edit1"), PTR_BM_ASIS, PTR_BM_CENTER})
                            .AsLong();
    Log(PageNameByTag(3) + "SetBitmap = " + Number(result));
}

void TForm1::Button4Click(int) {
    OposControl* control = ControlByTag(3);
    if (!control) return;
    const long result = control->Members().Call("PrintNormal", {PTR_S_RECEIPT, kPrintStoredBitmap}).AsLong();
    Log(PageNameByTag(3) + ": PrintNormal Bmp = " + Number(result));
}

void TForm1::printBmpClick(int) {
    OposControl* control = ControlByTag(3);
    if (!control) return;
    // Prints the Edit1 file directly without storing it, with the same width and alignment as
    // SetBitmap.
    const long result =
        control->Members().Call("PrintBitmap", {PTR_S_RECEIPT, TextOf("Edit1"), PTR_BM_ASIS, PTR_BM_CENTER}).AsLong();
    Log(PageNameByTag(3) + ": PrintBitmap Bmp = " + Number(result));
}

void TForm1::PageControl2Change(int) {
    // Enables the three bitmap buttons on every page change, whether or not the printer control
    // exists yet, which is why their handlers check ControlByTag.
    for (const char* button : {"Button4", "Button3", "printBmp"}) ::EnableWindow(Control(button), TRUE);
}

// ---- Character sets, for the printer (Tag 3) and the line display (Tag 1) ----------------

namespace {

// Tag 1 selects the line display edits; any other tag selects the printer's.
const char* CharacterSetEdit(int tag) { return tag == 1 ? "edLDCharSet" : "edPtrChrSet"; }
const char* CharacterSetListEdit(int tag) { return tag == 1 ? "edLDCharSetList" : "edPtrChrSetList"; }

}  // namespace

// The control's ResultCode after the access, not the value read or written.
void TForm1::LogResultCode(int tag, const std::string& access) {
    // Callers must already have found the control for tag, because its pointer is used here
    // unchecked.
    Log(PageNameByTag(tag) + ": " + access + " = " + Number(ControlByTag(tag)->Members().Get("ResultCode").AsLong()));
}

void TForm1::btnPtrGetCSClick(int sender) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    SetText(CharacterSetEdit(tag), Number(control->Members().Get("CharacterSet").AsLong()));
    LogResultCode(tag, "Get CharacterSet");
}

void TForm1::btnPtrSetCSClick(int sender) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    // The -1 fallback merges with real negative input, so both "abc" and "-5" produce the error
    // message and no Put.
    const int characterSet = IntOr(TextOf(CharacterSetEdit(tag)), -1);
    if (characterSet < 0) return Log("ERROR!!! Value is not a valid number");
    control->Members().Put("CharacterSet", characterSet);
    LogResultCode(tag, "Set CharacterSet");
}

void TForm1::btnGetPtrChrListClick(int sender) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    // The list is shown as the control's string, without parsing.
    SetText(CharacterSetListEdit(tag), control->Members().Get("CharacterSetList").AsString());
    LogResultCode(tag, "Get CharacterSetList");
}

}  // namespace vantrel
