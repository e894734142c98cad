#pragma once
// Barcode helpers of the tester: symbology names, the terminal's mask conversion of scanned
// data, GS1 check digits and the Code 128 symbol data for printers that need it spelled out.
// All text is single-byte; nothing here touches windows or the registry.
#include <cstddef>
#include <string>
#include <vector>

namespace vantrel {

// ---- Symbology names and codes ----------------------------------------------------------

// OPOS scan data types / printer symbologies we name.
enum BarcodeType : int {
    kBarcodeUpcA = 101,
    kBarcodeUpcE = 102,
    kBarcodeEan8 = 103,
    kBarcodeEan13 = 104,
    kBarcodeCode128 = 110,
    kBarcodeUpcAAddOn = 111,
    kBarcodeUpcEAddOn = 112,
    kBarcodeEan8AddOn = 118,
    kBarcodeEan13AddOn = 119,
    kBarcodeEan128 = 120,
};

// Code of the "AddOn" setting, whose lookup text gives the width of the add-on output.
constexpr int kBarcodeAddOnWidth = -500;

// "UPCA" ... "EAN128"; empty for any other code (0, -500 and variants included).
std::string BarcodeTypeName(int code);

// The code for a setting name: the table code, -500 for "AddOn", 0 for anything else; a
// "_DEF#n" suffix (any case, n 0..99) makes a variant code, code * 100 + n.
[[nodiscard]] int BarcodeTypeCode(const std::string& name);

// ---- Mask lists ---------------------------------------------------------------------------

// One setting: a barcode type code and its mask text (possibly empty).
struct BarcodeMask {
    int code;
    std::string mask;
};
using BarcodeMaskList = std::vector<BarcodeMask>;

// Pairs up a flat listing of alternating code text and mask text, in order. A code text that
// is no decimal 32-bit integer counts as 0 (no type); a final code without a mask is dropped.
BarcodeMaskList BarcodeMaskListFromItems(const std::vector<std::string>& items);

// ---- Mask conversion ----------------------------------------------------------------------

// Cuts the scanned `data` by the input masks and rebuilds it by the lookup masks. On success
// `data` holds the converted text and `barType` the base code of the entry used. On failure
// both are left untouched. `addOn` always receives the add-on characters placed by the lookup
// mask (zero-padded to the "AddOn" width); with `addOnSeparate` they stay out of `data`.
[[nodiscard]] bool ConvertBarcode(std::string& data, int& barType, const BarcodeMaskList& inputMasks,
                                  const BarcodeMaskList& lookupMasks, std::string& addOn,
                                  bool addOnSeparate) noexcept;

// ---- Check digits -------------------------------------------------------------------------

// GS1 modulo-10 check digit of `digits` as one character. False and an empty `check` when
// `digits` is empty or holds anything but 0-9.
[[nodiscard]] bool CalcCheckDigit(const std::string& digits, std::string& check) noexcept;

// UPC-E body (six digits after trimming) to the ten digits of its UPC-A form, with a leading
// "0" when `addZero`. False and an empty `expanded` for any other body.
[[nodiscard]] bool ExpandUPCE(const std::string& body, std::string& expanded, bool addZero) noexcept;

// ---- Text helpers -------------------------------------------------------------------------

// `text` without leading and trailing blanks and control characters (bytes <= ' ').
std::string Trim(const std::string& text);

// `text` with every run of consecutive `sep` strings reduced to one. An empty `sep` changes
// nothing.
std::string CollapseRepeats(const std::string& text, const std::string& sep);

// How often `ch` occurs in `text`.
[[nodiscard]] std::size_t CountChar(const std::string& text, char ch) noexcept;

// Reads all of `text` as an optionally signed decimal 32-bit integer. False, and `value`
// untouched, for anything else (blanks, empty, out of range).
[[nodiscard]] bool ParseInt(const std::string& text, int& value) noexcept;

// ---- Code 128 data ------------------------------------------------------------------------

// Digits (plus their check digit when `addCheck`) to Code 128 symbol values in nibble form:
// START C and digit pairs, a leftover digit after CODE A (or START A alone) in set A. `sets`
// allows set C when it contains "C" and set A when it contains "A". 0 on success with `data`
// replaced, -1 with `data` untouched.
[[nodiscard]] int MakeCode128Nibbles(std::string& data, bool addCheck, const std::string& sets) noexcept;

// An even number of digits (after trimming) to their set C values in nibble form. 0 on
// success, -1 with `digits` untouched.
[[nodiscard]] int DigitsToCode128C(std::string& digits) noexcept;

// Every character (32..95) to its set A value in nibble form. 0 on success, -1 with `text`
// untouched.
[[nodiscard]] int CharsToCode128A(std::string& text) noexcept;

// Two upper-case hexadecimal digits (fitted to two at the left) to their nibble form.
std::string HexToNibbles(const std::string& hex);

// `text` trimmed, then cut or padded with "0" to `len` characters, at the start when `atLeft`
// and at the end otherwise. A negative `len` counts as 0.
std::string FitLength(const std::string& text, int len, bool atLeft);

// True when `text` is not empty and holds only the digits 0-9.
[[nodiscard]] bool IsAllDigits(const std::string& text) noexcept;

}  // namespace vantrel
