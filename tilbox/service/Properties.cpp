// Property access by OPOS index. Reads come from two tables (number and string); only four
// number indices are writable, each with its own rule.
#include "SerialDraw.h"

#include <new>
#include <string>

#include "OposCodes.h"
#include "PropertyIndex.h"
#include "narrow_text.h"

namespace tilbox {
namespace {

// Values the service reports but never changes.
constexpr long kServiceObjectVersion = 1011001;  // 1.11.001
constexpr long kCapStatus = 1;
constexpr char kServiceObjectDescription[] = "Ptr Drawer Service";

// One readable number: its OPOS index and a function that computes the value from the service at
// each read.
struct NumberProperty {
    long index;
    long (*value)(CSerialDraw& service);
    const char* traceName;  // logged as "- <name>:<value>"; null: read without a line
};

// Searched in order by Find, so only the first row for an index counts. Captureless lambdas
// convert to the function pointers. Readable here does not mean writable: writes go through
// SetPropertyNumber alone.
const NumberProperty kNumberProperties[] = {
    {PIDX_Claimed, [](CSerialDraw& s) { return s.Claimed(); }, nullptr},
    {PIDX_DeviceEnabled, [](CSerialDraw& s) { return s.DeviceEnabled(); }, nullptr},
    {PIDX_FreezeEvents, [](CSerialDraw& s) { return s.Events().FreezeEvents(); }, nullptr},
    {PIDX_ResultCode, [](CSerialDraw& s) { return s.ResultCode(); }, "ResultCode"},
    {PIDX_ResultCodeExtended, [](CSerialDraw& s) { return s.ResultCodeExtended(); }, "ResultCodeExtended"},
    {PIDX_ServiceObjectVersion, [](CSerialDraw&) { return kServiceObjectVersion; }, "ServiceObjectVersion"},
    {PIDX_State, [](CSerialDraw& s) { return s.State(); }, "State"},
    {PIDX_BinaryConversion, [](CSerialDraw& s) { return s.BinaryConversion(); }, "BinaryConversion"},
    // A write is accepted but not kept: the service never reports power.
    {PIDX_PowerNotify, [](CSerialDraw&) -> long { return OPOS_PN_DISABLED; }, nullptr},
    {PIDX_PowerState, [](CSerialDraw&) -> long { return OPOS_PS_ONLINE; }, "PowerState"},
    {PIDX_CapPowerReporting, [](CSerialDraw&) -> long { return OPOS_PR_NONE; }, "CapPowerReporting"},
    {PIDX_CapStatisticsReporting, [](CSerialDraw&) { return 0L; }, "CapStatisticsReporting"},
    {PIDX_CapUpdateStatistics, [](CSerialDraw&) { return 0L; }, "CapUpdateStatistics"},
    {PIDX_CapCompareFirmwareVersion, [](CSerialDraw&) { return 0L; }, "CapCompareFirmwareVersion"},
    {PIDX_CapUpdateFirmware, [](CSerialDraw&) { return 0L; }, "CapUpdateFirmware"},
    {PIDXCash_DrawerOpened, [](CSerialDraw& s) -> long { return kCapStatus ? s.Device().DrawerOpened() : 0; },
     "DrawerOpened"},
    {PIDXCash_CapStatus, [](CSerialDraw&) { return kCapStatus; }, "CapStatus"},
    {PIDXCash_CapStatusMultiDrawerDetect, [](CSerialDraw&) { return 0L; }, "CapStatusMultiDrawerDetect"},
};

// The getter returns the text by value, so GetPropertyString works on its own copy.
struct StringProperty {
    long index;
    std::string (*value)(const CSerialDraw& service);
    const char* traceName;  // logged as "- <name>:<text>"
};

const StringProperty kStringProperties[] = {
    {PIDX_CheckHealthText, [](const CSerialDraw& s) { return s.CheckHealthText(); }, "CheckHealthText"},
    {PIDX_DeviceDescription, [](const CSerialDraw& s) { return s.DeviceDescription(); }, "DeviceDescription"},
    {PIDX_DeviceName, [](const CSerialDraw& s) { return s.DeviceName(); }, "DeviceName"},
    {PIDX_ServiceObjectDescription, [](const CSerialDraw&) { return std::string(kServiceObjectDescription); },
     "ServiceObjectDescription"},
};

// N comes from the array type, so no table needs a separate count; null when no row matches.
template <typename Property, size_t N>
const Property* Find(const Property (&table)[N], long index) noexcept {
    for (const Property& property : table)
        if (property.index == index) return &property;
    return nullptr;
}

}  // namespace

// A known index never touches ResultCode, so reading ResultCode after an operation still shows
// that operation's result; only an unknown index resets it to success.
HRESULT CSerialDraw::GetPropertyNumber(long propIndex, long* pNumber) noexcept {
    const NumberProperty* property = Find(kNumberProperties, propIndex);
    if (!property) {
        // The caller's value stays; the line shows what it was.
        Complete(nullptr, OPOS_SUCCESS, 0, "- BadPropIndex:Index=%d,*pNumber=%d", static_cast<int>(propIndex),
                 pNumber ? static_cast<int>(*pNumber) : 0);
        return S_OK;
    }
    // Computed live: State, for example, reads state_ as it is now.
    const long value = property->value(*this);
    if (pNumber) *pNumber = value;
    // Rows with a null name (Claimed, DeviceEnabled, FreezeEvents, PowerNotify) read silently.
    if (property->traceName) trace_.Line("- %s:%d", property->traceName, static_cast<int>(value));
    return S_OK;
}

// An unknown index only logs: *pString and the result codes stay as they were.
HRESULT CSerialDraw::GetPropertyString(long propIndex, BSTR* pString) {
    const StringProperty* property = Find(kStringProperties, propIndex);
    if (!property) {
        trace_.Line("- BadPropIndex:Index=%d,*pString=%s", static_cast<int>(propIndex), "[Error]");
        return S_OK;
    }
    const std::string text = property->value(*this);
    const BSTR wide = WideBstr(text);
    // Per the header, the COM shell turns this into OPOS_E_FAILURE through FailAtBoundary.
    if (!wide) throw std::bad_alloc();
    // The caller owns the returned BSTR; with a null pString it is freed here, so nothing leaks.
    if (pString) *pString = wide;
    else ::SysFreeString(wide);
    trace_.Line("- %s:%s", property->traceName, text.c_str());
    return S_OK;
}

HRESULT CSerialDraw::SetPropertyNumber(long propIndex, long number) noexcept {
    // Reset first, so each branch that does not complete on its own reports success.
    Complete(nullptr, OPOS_SUCCESS, 0);
    switch (propIndex) {
    case PIDX_DeviceEnabled:
        // Returns EnableDevice's S_OK or S_FALSE as it is, with the codes it left.
        return SetDeviceEnabled(number);
    case PIDX_FreezeEvents:
        // Kept as given: any nonzero value holds events back.
        events_.SetFreezeEvents(number);
        trace_.Line("- FreezeEvents=%d", static_cast<int>(number));
        break;
    case PIDX_BinaryConversion:
        // Taken as unsigned, so a negative value is out of range too.
        if (static_cast<unsigned long>(number) <= static_cast<unsigned long>(OPOS_BC_DECIMAL)) {
            binaryConversion_ = number;
            trace_.Line("- BinaryConversion=%d", static_cast<int>(number));
        } else {
            Complete(nullptr, OPOS_E_ILLEGAL, EXT_OUT_OF_RANGE, "- BinaryConversion=%d is BadPropVal",
                     static_cast<int>(number));
        }
        break;
    // Only logged; reads still return OPOS_PN_DISABLED from the table.
    case PIDX_PowerNotify:
        trace_.Line("- PowerNotify=%d", static_cast<int>(number));
        break;
    // Readable-only indices such as Claimed land here too: OPOS_E_ILLEGAL with EXT_NOT_WRITABLE,
    // yet still S_OK.
    default:
        Complete(nullptr, OPOS_E_ILLEGAL, EXT_NOT_WRITABLE, "- BadPropIndex:Index=%d,Number=%d",
                 static_cast<int>(propIndex), static_cast<int>(number));
        break;
    }
    return S_OK;
}

HRESULT CSerialDraw::SetPropertyString(long /*propIndex*/, BSTR strString) {
    // No string property is writable; the call is accepted and only logged.
    trace_.Line("- SetPropertyString:%s", NarrowText(strString).c_str());
    // Success whatever index was given.
    Complete(nullptr, OPOS_SUCCESS, 0);
    return S_OK;
}

}  // namespace tilbox
