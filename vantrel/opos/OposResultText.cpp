#include "OposResultText.h"

#include <algorithm>
#include <cctype>

namespace vantrel {

const char* const DeviceClassNames[8] = {"Printer", "MICR", "Scanner", "LineDisplay",
                                         "CashDrawer", "MSR", "Scale", "PinPad"};

namespace {

constexpr int kExtended = 114;

struct ResultEntry {
    int code;
    const char* name;
    const char* description;
};

constexpr ResultEntry kResults[] = {
    {0, "OPOS_SUCCESS", ""},
    {101, "OPOS_E_CLOSED", "Device Closed"},
    {102, "OPOS_E_CLAIMED", "Device already Claimed"},
    {103, "OPOS_E_NOTCLAIMED", "Device not Claimed"},
    {104, "OPOS_E_NOSERVICE", "Service not found"},
    {105, "OPOS_E_DISABLED", "Device Disabled"},
    {106, "OPOS_E_ILLEGAL", "Illigal Operation"},
    {107, "OPOS_E_NOHARDWARE", "Hardware not found"},
    {108, "OPOS_E_OFFLINE", "Device is Offline"},
    {109, "OPOS_E_NOEXIST", "Not Exists"},
    {110, "OPOS_E_EXISTS", "Already Exists"},
    {111, "OPOS_E_FAILURE", "Operation Failed"},
    {112, "OPOS_E_TIMEOUT", "Time out"},
    {113, "OPOS_E_BUSY", "Busy"},
    {kExtended, "OPOS_E_EXTENDED", ""},
};

struct ExtendedEntry {
    int deviceClass;
    int code;
    const char* suffix;
    const char* description;
};

constexpr ExtendedEntry kExtendedResults[] = {
    {0, 201, ": OPOS_EPTR_COVER_OPEN", "Cover Open"},
    {0, 202, ": OPOS_EPTR_JRN_EMPTY", "Journal out of paper"},
    {0, 203, ": OPOS_EPTR_REC_EMPTY", "Receipt out of paper"},
    {0, 204, ": OPOS_EPTR_SLP_EMPTY", "Slip out of paper"},
    {0, 205, ": OPOS_EPTR_SLP_FORM", "Form removal not Complete"},
    {0, 206, ": OPOS_EPTR_TOOBIG", "Bitmap too big"},
    {0, 207, ": OPOS_EPTR_BADFORMAT", "Bad Bitmap format"},
    {1, 201, ": OPOS_EMICR_NOCHECK", "Check not found"},
    {1, 202, ": OPOS_EMICR_CHECK", "Check removal not Complete"},
    {5, 201, ": OPOS_EMSR_START", "Start sentinel error"},
    {5, 202, ": OPOS_EMSR_END", "End sentinel error"},
    {5, 203, ": OPOS_EMSR_PARITY", "Parity error"},
    {5, 204, ": OPOS_EMSR_LRC", "LRC error"},
    {6, 201, ": OPOS_ESCAL_OVERWEIGHT", "Over-Weight"},
};

constexpr const char* kStateNames[] = {"OPOS_S_CLOSED", "OPOS_S_IDLE", "OPOS_S_BUSY", "OPOS_S_ERROR"};

const ResultEntry* FindResult(int code) {
    for (const auto& entry : kResults)
        if (entry.code == code) return &entry;
    return nullptr;
}

const ExtendedEntry* FindExtended(int deviceClass, int extendedCode) {
    if (extendedCode < 0) return nullptr;
    for (const auto& entry : kExtendedResults)
        if (entry.deviceClass == deviceClass && entry.code == extendedCode) return &entry;
    return nullptr;
}

std::string StateName(int code) {
    if (code >= 1 && code <= 4) return kStateNames[code - 1];
    return "Unknown RetCode";
}

std::string ResultName(int code, int deviceClass, int extendedCode) {
    const ResultEntry* result = FindResult(code);
    if (!result) return "Unknown RetCode (Error)";
    std::string text = result->name;
    if (code == kExtended)
        if (const ExtendedEntry* extended = FindExtended(deviceClass, extendedCode))
            text += extended->suffix;
    return text;
}

std::string DescriptionLine(int code, int deviceClass, int extendedCode) {
    if (code == 0) return {};
    std::string text = std::string(DeviceClassNames[deviceClass]) + " Err #" + std::to_string(code);
    if (code == kExtended && extendedCode >= 0) text += "/" + std::to_string(extendedCode);
    text += ": ";
    if (code == kExtended) {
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
    static constexpr int kClassOfTag[] = {4, 3, 5, 0, 6, 2};
    return tag >= 0 && tag < 6 ? kClassOfTag[tag] : 0;
}

std::string OposResultText(const std::string& keyword, int code, int deviceClass, int extendedCode) {
    if (deviceClass < 0 || deviceClass > 7) deviceClass = 0;
    std::string upper = keyword;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "STATE") return StateName(code);
    if (upper == "CLOSE" || upper == "INIT" || upper == "CLEARINPUT" || upper == "CLEAROUTPUT")
        return ResultName(code, deviceClass, extendedCode);
    if (upper == "ERROR") return DescriptionLine(code, deviceClass, extendedCode);
    return "Unknown Function";
}

}  // namespace vantrel
