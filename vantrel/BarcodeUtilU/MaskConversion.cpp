#include "BarcodeUtilU.h"

#include <algorithm>
#include <iterator>

namespace vantrel {

namespace {

// Codes from here on are "_DEF#" variants: never matched against scans themselves.
constexpr int kFirstVariantCode = 10000;
constexpr char kPrefixEnd = '\\';
constexpr std::size_t kUpcEBody = 6;

bool IsDigit(char ch) noexcept { return ch >= '0' && ch <= '9'; }

// Body letters from "a" upwards mark optional positions of an input mask.
bool IsOptionalLetter(char ch) noexcept { return static_cast<unsigned char>(ch) >= 'a'; }

struct MaskText {
    std::string prefix;
    std::string body;
};

// Everything up to the last backslash is the prefix (runs of backslashes read as one).
MaskText SplitMaskText(const std::string& mask) {
    const std::size_t end = mask.rfind(kPrefixEnd);
    if (end == std::string::npos) return {std::string(), mask};
    return {CollapseRepeats(mask.substr(0, end), std::string(1, kPrefixEnd)), mask.substr(end + 1)};
}

const BarcodeMask* FindMask(const BarcodeMaskList& list, int code) noexcept {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [code](const BarcodeMask& entry) { return entry.code == code; });
    return it == list.end() ? nullptr : &*it;
}

// Whether an input body can take `length` scanned characters, and the body to split them by.
bool FitBody(const std::string& body, std::size_t length, std::string& used) {
    if (length <= body.size()) {
        std::string required;
        std::remove_copy_if(body.begin(), body.end(), std::back_inserter(required), IsOptionalLetter);
        if (length < required.size()) return false;
        used = std::move(required);
        return true;
    }
    // Longer scans only fit a body that ends by taking all the rest as data.
    if (body.size() >= 2 && body.back() == 'd') {
        used = body;
        return true;
    }
    return false;
}

// The input entry that takes the scan: with a reported type, the first entry of that type
// with a body and the scan's prefix decides alone; without one, the first entry in list order
// whose prefix and length fit.
bool PickInputEntry(const BarcodeMaskList& inputMasks, int barType, const std::string& prefix,
                    std::size_t length, int& code, std::string& body) {
    for (const BarcodeMask& entry : inputMasks) {
        if (entry.code >= kFirstVariantCode) continue;
        if (barType != 0 && entry.code != barType) continue;
        if (barType == 0 && entry.mask.empty()) continue;
        const MaskText mask = SplitMaskText(entry.mask);
        if (mask.prefix != prefix) continue;
        if (barType != 0) {
            if (mask.body.empty()) continue;
            if (!FitBody(mask.body, length, body)) return false;
            code = entry.code;
            return true;
        }
        if (FitBody(mask.body, length, body)) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

struct ScanParts {
    std::string data;      // D
    std::string check;     // C
    std::string selector;  // S
    std::string addOn;     // A
};

ScanParts SplitScan(const std::string& work, const std::string& body) {
    ScanParts parts;
    std::size_t pos = 0;
    const auto takeRest = [&](std::string& part) { part.append(work, pos, std::string::npos); };
    // Characters no letter claims are data, unless data or add-on has started already.
    const auto restByDefault = [&] {
        takeRest(parts.data.empty() && parts.addOn.empty() ? parts.data : parts.addOn);
    };
    for (const char letter : body) {
        if (pos == work.size()) return parts;
        switch (letter) {
            case 'A': parts.addOn += work[pos++]; break;
            case 'C': parts.check += work[pos++]; break;
            case 'D': parts.data += work[pos++]; break;
            case 'S': parts.selector += work[pos++]; break;
            case 'a': takeRest(parts.addOn); return parts;
            case 'd': takeRest(parts.data); return parts;
            default: restByDefault(); return parts;
        }
    }
    if (pos < work.size()) restByDefault();
    return parts;
}

// A variant's input text is a list "name=value,...": it applies when an item named S has the
// value `selector`.
bool ConditionsSelect(const std::string& conditions, const std::string& selector) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = conditions.find(',', start);
        const std::string item = conditions.substr(start, comma == std::string::npos ? comma : comma - start);
        const std::size_t equals = item.find('=');
        if (equals != std::string::npos && Trim(item.substr(0, equals)) == "S" &&
            Trim(item.substr(equals + 1)) == selector)
            return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

// The lookup body of the first variant of `base` (in input-list order) that has a lookup
// entry and whose conditions take `selector`; nullptr when none does.
const std::string* ChosenVariantBody(int base, const std::string& selector, const BarcodeMaskList& inputMasks,
                                     const BarcodeMaskList& lookupMasks) {
    for (const BarcodeMask& entry : inputMasks) {
        if (entry.code <= kFirstVariantCode || entry.code / 100 != base) continue;
        const BarcodeMask* lookup = FindMask(lookupMasks, entry.code);
        if (lookup == nullptr) continue;
        // A code listed twice is decided by its first entry.
        if (ConditionsSelect(FindMask(inputMasks, entry.code)->mask, selector)) return &lookup->mask;
    }
    return nullptr;
}

void AppendCheckDigit(int base, const std::string& scannedCheck, std::string& out) {
    std::string check;
    switch (base) {
        case kBarcodeUpcE:
        case kBarcodeUpcEAddOn: {
            // Anything before the last six characters stands for the number system digit.
            const bool withSystemDigit = out.size() > kUpcEBody;
            std::string expanded;
            if (ExpandUPCE(withSystemDigit ? out.substr(out.size() - kUpcEBody) : out, expanded,
                           withSystemDigit) &&
                CalcCheckDigit(expanded, check))
                out += check;
            return;
        }
        case kBarcodeCode128:
        case kBarcodeEan128:
            out += scannedCheck;  // Code 128 checks are not GS1 digits: keep what was scanned
            return;
        default:
            if (CalcCheckDigit(out, check)) out += check;
            return;
    }
}

// Applies a lookup body; false at a letter it does not know.
bool BuildOutput(const std::string& body, int base, ScanParts parts, bool addOnSeparate, std::string& out,
                 std::string& addOn) {
    const auto placeAddOn = [&](const std::string& text) {
        addOn += text;
        if (!addOnSeparate) out += text;
    };
    for (const char letter : body) {
        switch (letter) {
            case 'D':
                if (!parts.data.empty()) {
                    out += parts.data.front();
                    parts.data.erase(0, 1);
                }
                break;
            case 'd': out += parts.data; return true;
            case 'S':
                if (!parts.selector.empty()) {
                    out.insert(out.begin(), parts.selector.back());
                    parts.selector.pop_back();
                }
                break;
            case 'C': AppendCheckDigit(base, parts.check, out); break;
            case 'A':
                if (!parts.addOn.empty()) {
                    placeAddOn(parts.addOn.substr(0, 1));
                    parts.addOn.erase(0, 1);
                }
                break;
            case 'a': placeAddOn(parts.addOn); return true;
            default: return false;
        }
    }
    return true;
}

// The "AddOn" lookup text sets the add-on width: one digit per capital A.
void PadAddOn(std::string& addOn, const BarcodeMaskList& lookupMasks) {
    if (addOn.empty()) return;
    const BarcodeMask* width = FindMask(lookupMasks, kBarcodeAddOnWidth);
    if (width == nullptr || width->mask.empty()) return;
    const std::size_t digits = CountChar(width->mask, 'A');
    if (addOn.size() < digits) addOn.insert(0, digits - addOn.size(), '0');
}

struct Conversion {
    bool ok = false;
    std::string data;
    int type = 0;
    std::string addOn;
};

Conversion Convert(const std::string& scanned, int barType, const BarcodeMaskList& inputMasks,
                   const BarcodeMaskList& lookupMasks, bool addOnSeparate) {
    Conversion result;
    std::string work = Trim(scanned);
    const auto firstDigit = std::find_if(work.begin(), work.end(), IsDigit);
    const std::string prefix(work.begin(), firstDigit);
    work.erase(work.begin(), firstDigit);
    while (!work.empty() && !IsDigit(work.back())) work.pop_back();
    if (work.empty()) return result;

    int base = 0;
    std::string inputBody;
    if (!PickInputEntry(inputMasks, barType, prefix, work.size(), base, inputBody) || base == 0)
        return result;

    const BarcodeMask* lookup = FindMask(lookupMasks, base);
    if (lookup == nullptr || lookup->mask.empty()) return result;
    const MaskText outMask = SplitMaskText(lookup->mask);
    if (outMask.body.empty()) return result;

    const ScanParts parts = SplitScan(work, inputBody);
    const std::string* variantBody = ChosenVariantBody(base, parts.selector, inputMasks, lookupMasks);

    std::string out;
    const bool built = BuildOutput(variantBody != nullptr ? *variantBody : outMask.body, base, parts,
                                   addOnSeparate, out, result.addOn);
    PadAddOn(result.addOn, lookupMasks);
    // A mask that places nothing of the scan would turn it into an empty code: refuse it
    // like an empty lookup entry.
    if (!built || out.empty()) return result;
    result.ok = true;
    result.data = outMask.prefix + out;
    result.type = base;
    return result;
}

}  // namespace

bool ConvertBarcode(std::string& data, int& barType, const BarcodeMaskList& inputMasks,
                    const BarcodeMaskList& lookupMasks, std::string& addOn, bool addOnSeparate) noexcept {
    try {
        Conversion result = Convert(data, barType, inputMasks, lookupMasks, addOnSeparate);
        addOn = std::move(result.addOn);
        if (!result.ok) return false;
        data = std::move(result.data);
        barType = result.type;
        return true;
    } catch (...) {
        return false;  // out of memory: nothing has been changed yet
    }
}

}  // namespace vantrel
