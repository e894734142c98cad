#include "BarcodeUtilU.h"

#include <algorithm>

namespace vantrel {

namespace {

struct NamedType {
    const char* name;
    int code;
};

// Ordered for prefix matching: each add-on name comes before its base name, which is a
// prefix of it. "EAN128" begins with neither "EAN13" nor "EAN8", so its place is free.
constexpr NamedType kTypes[] = {
    {"UPCA-AddOn", kBarcodeUpcAAddOn},   {"UPCA", kBarcodeUpcA},
    {"UPCE-AddOn", kBarcodeUpcEAddOn},   {"UPCE", kBarcodeUpcE},
    {"EAN13-AddOn", kBarcodeEan13AddOn}, {"EAN13", kBarcodeEan13},
    {"EAN8-AddOn", kBarcodeEan8AddOn},   {"EAN8", kBarcodeEan8},
    {"EAN128", kBarcodeEan128},          {"Code128", kBarcodeCode128},
};

constexpr char kVariantMark[] = "_DEF#";
constexpr std::size_t kVariantMarkLength = sizeof(kVariantMark) - 1;
// The suffix is read from a window of this many characters starting at the mark.
constexpr std::size_t kVariantWindow = 100;
constexpr int kMaxVariant = 99;

bool StartsWith(const std::string& text, const char* head) noexcept {
    return text.compare(0, std::char_traits<char>::length(head), head) == 0;
}

// Variant number of the "_DEF#" suffix, or -1 when there is none or it is no number 0..99.
int VariantNumber(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; });
    const std::size_t mark = upper.find(kVariantMark);
    if (mark == std::string::npos) return -1;
    const std::string window = name.substr(mark, kVariantWindow);
    int number = -1;
    if (!ParseInt(window.substr(kVariantMarkLength), number)) return -1;
    return (number >= 0 && number <= kMaxVariant) ? number : -1;
}

}  // namespace

std::string BarcodeTypeName(int code) {
    for (const NamedType& type : kTypes)
        if (type.code == code) return type.name;
    return std::string();
}

int BarcodeTypeCode(const std::string& name) {
    int code = 0;
    for (const NamedType& type : kTypes) {
        if (StartsWith(name, type.name)) {
            code = type.code;
            break;
        }
    }
    if (code == 0) return name == "AddOn" ? kBarcodeAddOnWidth : 0;
    const int variant = VariantNumber(name);
    return variant >= 0 ? code * 100 + variant : code;
}

}  // namespace vantrel
