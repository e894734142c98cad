/*
 * Formats OPOS results for the log from three lookup tables. One table gives each result code a
 * name and a description; the extended table is keyed by device class together with extended code;
 * the state names are indexed from OPOS_S_CLOSED. OposResultText uppercases the keyword and picks
 * a state name, a result name or a description line; any other keyword gives "Unknown Function".
 * The device class indexes DeviceClassNames and is reset to 0 when out of range before any lookup.
 */
#include "OposResultText.h"

#include <algorithm>
#include <cctype>

#include "OposNumbers.h"

namespace vantrel {

const char* const DeviceClassNames[8] = {"Printer", "MICR", "Scanner", "LineDisplay",
                                         "CashDrawer", "MSR", "Scale", "PinPad"};

namespace {

using namespace opos;

struct ResultEntry {
    int code;
    const char* name;
    const char* description;
};

// OPOS_SUCCESS and OPOS_E_EXTENDED have empty descriptions: success produces no line, and the
// extended text comes from the extended table instead.
constexpr ResultEntry kResults[] = {
    {OPOS_SUCCESS, "OPOS_SUCCESS", ""},
    {OPOS_E_CLOSED, "OPOS_E_CLOSED", "Device Closed"},
    {OPOS_E_CLAIMED, "OPOS_E_CLAIMED", "Device already Claimed"},
    {OPOS_E_NOTCLAIMED, "OPOS_E_NOTCLAIMED", "Device not Claimed"},
    {OPOS_E_NOSERVICE, "OPOS_E_NOSERVICE", "Service not found"},
    {OPOS_E_DISABLED, "OPOS_E_DISABLED", "Device Disabled"},
    {OPOS_E_ILLEGAL, "OPOS_E_ILLEGAL", "Illigal Operation"},
    {OPOS_E_NOHARDWARE, "OPOS_E_NOHARDWARE", "Hardware not found"},
    {OPOS_E_OFFLINE, "OPOS_E_OFFLINE", "Device is Offline"},
    {OPOS_E_NOEXIST, "OPOS_E_NOEXIST", "Not Exists"},
    {OPOS_E_EXISTS, "OPOS_E_EXISTS", "Already Exists"},
    {OPOS_E_FAILURE, "OPOS_E_FAILURE", "Operation Failed"},
    {OPOS_E_TIMEOUT, "OPOS_E_TIMEOUT", "Time out"},
    {OPOS_E_BUSY, "OPOS_E_BUSY", "Busy"},
    {OPOS_E_EXTENDED, "OPOS_E_EXTENDED", ""},
};

// Indices into DeviceClassNames.
constexpr int kPrinter = 0, kMicr = 1, kMsr = 5, kScale = 6;

struct ExtendedEntry {
    int deviceClass;
    int code;
    const char* suffix;
    const char* description;
};

// Only printer, MICR, MSR and scale have entries. The same code can mean different things in
// different classes, so the class is part of the key: 201 matches for the scale but not for the
// cash drawer.
constexpr ExtendedEntry OPOS_E_EXTENDEDResults[] = {
    {kPrinter, OPOS_EPTR_COVER_OPEN, ": OPOS_EPTR_COVER_OPEN", "Cover Open"},
    {kPrinter, OPOS_EPTR_JRN_EMPTY, ": OPOS_EPTR_JRN_EMPTY", "Journal out of paper"},
    {kPrinter, OPOS_EPTR_REC_EMPTY, ": OPOS_EPTR_REC_EMPTY", "Receipt out of paper"},
    {kPrinter, OPOS_EPTR_SLP_EMPTY, ": OPOS_EPTR_SLP_EMPTY", "Slip out of paper"},
    {kPrinter, OPOS_EPTR_SLP_FORM, ": OPOS_EPTR_SLP_FORM", "Form removal not Complete"},
    {kPrinter, OPOS_EPTR_TOOBIG, ": OPOS_EPTR_TOOBIG", "Bitmap too big"},
    {kPrinter, OPOS_EPTR_BADFORMAT, ": OPOS_EPTR_BADFORMAT", "Bad Bitmap format"},
    {kMicr, OPOS_EMICR_NOCHECK, ": OPOS_EMICR_NOCHECK", "Check not found"},
    {kMicr, OPOS_EMICR_CHECK, ": OPOS_EMICR_CHECK", "Check removal not Complete"},
    {kMsr, OPOS_EMSR_START, ": OPOS_EMSR_START", "Start sentinel error"},
    {kMsr, OPOS_EMSR_END, ": OPOS_EMSR_END", "End sentinel error"},
    {kMsr, OPOS_EMSR_PARITY, ": OPOS_EMSR_PARITY", "Parity error"},
    {kMsr, OPOS_EMSR_LRC, ": OPOS_EMSR_LRC", "LRC error"},
    {kScale, OPOS_ESCAL_OVERWEIGHT, ": OPOS_ESCAL_OVERWEIGHT", "Over-Weight"},
};

// These must stay contiguous from OPOS_S_CLOSED to OPOS_S_ERROR, because StateName indexes by the
// offset from OPOS_S_CLOSED.
constexpr const char* kStateNames[] = {"OPOS_S_CLOSED", "OPOS_S_IDLE", "OPOS_S_BUSY", "OPOS_S_ERROR"};

const ResultEntry* FindResult(int code) {
    for (const auto& entry : kResults)
        if (entry.code == code) return &entry;
    return nullptr;
}

const ExtendedEntry* FindExtended(int deviceClass, int extendedCode) {
    // -1 means no extended code, and a negative code never matches.
    if (extendedCode < 0) return nullptr;
    for (const auto& entry : OPOS_E_EXTENDEDResults)
        if (entry.deviceClass == deviceClass && entry.code == extendedCode) return &entry;
    return nullptr;
}

std::string StateName(int code) {
    // Codes outside the range give a fixed text; the tests pass 0 and -1 and both get "Unknown
    // RetCode".
    if (code >= OPOS_S_CLOSED && code <= OPOS_S_ERROR) return kStateNames[code - OPOS_S_CLOSED];
    return "Unknown RetCode";
}

std::string ResultName(int code, int deviceClass, int extendedCode) {
    const ResultEntry* result = FindResult(code);
    if (!result) return "Unknown RetCode (Error)";
    std::string text = result->name;
    // The suffix is added only for OPOS_E_EXTENDED with a matching entry; otherwise the bare name
    // is returned.
    if (code == OPOS_E_EXTENDED)
        if (const ExtendedEntry* extended = FindExtended(deviceClass, extendedCode))
            text += extended->suffix;
    return text;
}

std::string DescriptionLine(int code, int deviceClass, int extendedCode) {
    if (code == OPOS_SUCCESS) return {};
    // Printer, 114 and 203 build "Printer Err #114/203: Receipt out of paper". The class index is
    // already in range here.
    std::string text = std::string(DeviceClassNames[deviceClass]) + " Err #" + std::to_string(code);
    if (code == OPOS_E_EXTENDED && extendedCode >= 0) text += "/" + std::to_string(extendedCode);
    text += ": ";
    // OPOS_E_EXTENDED always takes its text from the extended table, and a missing entry reads
    // "Unknown Extended Error".
    if (code == OPOS_E_EXTENDED) {
        const ExtendedEntry* extended = FindExtended(deviceClass, extendedCode);
        text += extended ? extended->description : "Unknown Extended Error";
    } else if (const ResultEntry* result = FindResult(code)) {
        text += result->description;
    } else {
        text += "Unknown RetCode";
    }
    return text;
}

}  // namespace

int DeviceClassOfTag(int tag) {
    // Tag 0 maps to CashDrawer (4), 1 to LineDisplay (3), 2 to MSR (5), 3 to Printer (0), 4 to
    // Scale (6) and 5 to Scanner (2). Any other tag gives 0, the printer.
    static constexpr int kClassOfTag[] = {4, 3, 5, 0, 6, 2};
    return tag >= 0 && tag < 6 ? kClassOfTag[tag] : 0;
}

std::string OposResultText(const std::string& keyword, int code, int deviceClass, int extendedCode) {
    // Resetting the class first keeps DeviceClassNames[deviceClass] within its 8 entries; 99
    // becomes the printer.
    if (deviceClass < 0 || deviceClass > 7) deviceClass = 0;
    std::string upper = keyword;
    // Passing an unsigned char keeps toupper defined for bytes above 127, and uppercasing makes
    // "close" and "CLOSE" equivalent.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "STATE") return StateName(code);
    if (upper == "CLOSE" || upper == "INIT" || upper == "CLEARINPUT" || upper == "CLEAROUTPUT")
        return ResultName(code, deviceClass, extendedCode);
    if (upper == "ERROR") return DescriptionLine(code, deviceClass, extendedCode);
    return "Unknown Function";
}

}  // namespace vantrel
