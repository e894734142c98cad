/*
 * Implements the receipt printer's OPOS service. Most calls check the open, claimed and enabled
 * flags as they need and record their outcome through Done for the ResultCode properties. Printing
 * turns text, barcodes and bitmaps into PortCalls and hands them to Send. Send writes them to the
 * port at once or, inside a transaction, holds them until TransactionPrint with PTR_TP_NORMAL
 * writes them in order. Enabling opens the port and resets the printer with its character table;
 * disabling closes the port and drops anything held. SetBitmap keeps ready bands in numbered slots
 * for "|#B" in PrintNormal.
 */
#include "ReceiptService.h"

#include <algorithm>

#include "Barcode.h"
#include "CodePageText.h"
#include "ConfigReader.h"
#include "Nibble.h"
#include "OposPosPrinter.h"
#include "PortCalls.h"
#include "PortFlag.h"
#include "PrintText.h"
#include "Raster.h"
#include "escpos_code_pages.h"
#include "unique_resource.h"

namespace posprinter {

using namespace opos;

namespace {

constexpr long kServiceVersion = 1005000;  // 1.5.000
// Send refuses with OPOS_E_FAILURE any call that would take the held total past 8 MiB (8388608
// bytes).
constexpr size_t kMaxHeldBytes = 8u << 20;  // a transaction holds at most this much
// A file larger than 64 MiB is refused as too big before any of it is read.
constexpr DWORD kMaxBitmapFile = 64u << 20;

// OpenService appends the device class and name to this root to find the device's registry key.
const std::wstring kOposRoot = L"SOFTWARE\\OLEforRetail\\ServiceOPOS\\";

// The file's bytes: OPOS_E_NOEXIST when it is not there, OPOS_E_EXTENDED with the printer's
// extended code when it cannot be read or is too big to be a receipt bitmap.
PreparedBitmap ReadFileBytes(const std::wstring& name, std::string& bytes) {
    unique_file file(::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        // Only a missing file or path, or an invalid name, gives OPOS_E_NOEXIST. Any other open
        // failure is reported as a bad format.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return {OPOS_E_NOEXIST, 0, {}};
        return {OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, {}};
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return {OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, {}};
    if (size.QuadPart > kMaxBitmapFile) return {OPOS_E_EXTENDED, OPOS_EPTR_TOOBIG, {}};
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file is not read; DecodeBmp later refuses its zero bytes as a bad format.
    if (!bytes.empty() && (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return {OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, {}};
    // Only result and extended are used here; bands stay empty.
    return {OPOS_SUCCESS, 0, {}};
}

PreparedBitmap LoadBitmap(const std::wstring& fileName, long width, long alignment) {
    std::string bytes;
    PreparedBitmap read = ReadFileBytes(fileName, bytes);
    if (read.result != OPOS_SUCCESS) return read;
    // Bitmaps are prepared for the receipt station's full line width.
    return PrepareBitmap(bytes, width, alignment, ReceiptService::kLineWidth);
}

bool Listed(long characterSet) {
    // A set counts as listed when it is positive and EscPosTableOf gives it a table number of zero
    // or more.
    return characterSet > 0 && EscPosTableOf(static_cast<unsigned>(characterSet)) >= 0;
}

}  // namespace

ReceiptService::~ReceiptService() {
    // CloseService also releases and disables the device, so the port is closed.
    if (open_) (void)CloseService();
}

long ReceiptService::Done(long result, long extended) noexcept {
    resultCode_ = result;
    resultCodeExtended_ = extended;
    // Returning result lets callers write return Done(...) in one step.
    if (result != OPOS_SUCCESS) log_.Line("- Failed: ResultCode=%ld, ResultCodeExtended=%ld", result, extended);
    return result;
}

long ReceiptService::CanPrint() const noexcept {
    // The flags are checked in this order, so a closed device reports closed even when it is also
    // unclaimed.
    if (!open_) return OPOS_E_CLOSED;
    if (!claimed_) return OPOS_E_NOTCLAIMED;
    if (!enabled_) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

long ReceiptService::OpenService(const std::wstring& deviceClass, const std::wstring& deviceName) {
    log_.Line("+ OpenService(%ls, %ls)", deviceClass.c_str(), deviceName.c_str());
    if (open_) return Done(OPOS_E_ILLEGAL);
    // Reset so that a failed open does not report the reason of an earlier one.
    openResult_ = 0;
    unique_hkey key;
    const std::wstring path = kOposRoot + deviceClass + L"\\" + deviceName;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
        openResult_ = OPOS_ORS_CONFIG;
        return Done(OPOS_E_NOEXIST);
    }
    // Reset so that the configuration starts from defaults before ReadPortConfig fills it.
    config_ = tilbox::DeviceConfig{};
    tilbox::ReadTraceSettings(key.get(), log_);
    tilbox::ReadDeviceDescription(key.get(), description_, log_);
    // The printer needs the port values only; the drawer's pulse values may be missing.
    const tilbox::ConfigFailure failure = tilbox::ReadPortConfig(key.get(), config_, log_);
    if (failure != tilbox::ConfigFailure::None && failure != tilbox::ConfigFailure::Pulse &&
        failure != tilbox::ConfigFailure::UsbPhase) {
        openResult_ = failure == tilbox::ConfigFailure::Port ? OPOS_ORS_NOPORT : OPOS_ORS_CONFIG;
        return Done(OPOS_E_ILLEGAL);
    }
    family_ = tilbox::ModulePortFlag();
    if (!tilbox::port::HasPort(family_)) {
        openResult_ = OPOS_ORS_CONFIG;
        return Done(OPOS_E_ILLEGAL);
    }
    deviceName_ = deviceName;
    characterSet_ = kDefaultCharacterSet;
    binaryConversion_ = OPOS_BC_NONE;
    // open_ is set last, so any failure above leaves the service closed.
    open_ = true;
    return Done(OPOS_SUCCESS);
}

long ReceiptService::CloseService() {
    log_.Line("+ CloseService");
    if (!open_) return Done(OPOS_E_CLOSED);
    if (claimed_) (void)ReleaseDevice();
    // Stored bitmaps do not survive a close.
    for (PortCalls& bitmap : bitmaps_) bitmap.clear();
    open_ = false;
    return Done(OPOS_SUCCESS);
}

long ReceiptService::ClaimDevice(long timeout) {
    log_.Line("+ ClaimDevice(%ld)", timeout);
    if (!open_) return Done(OPOS_E_CLOSED);
    if (timeout < -1) return Done(OPOS_E_ILLEGAL);
    // Claiming only sets the flag; the timeout is checked for its range but never waited on.
    claimed_ = true;
    return Done(OPOS_SUCCESS);
}

long ReceiptService::ReleaseDevice() {
    log_.Line("+ ReleaseDevice");
    if (!open_) return Done(OPOS_E_CLOSED);
    if (!claimed_) return Done(OPOS_E_ILLEGAL);
    // Disable runs before the claim is dropped, which closes the port and drops any held
    // transaction data.
    Disable();
    claimed_ = false;
    return Done(OPOS_SUCCESS);
}

long ReceiptService::CheckHealth(long level) {
    if (const long rc = CanPrint(); rc != OPOS_SUCCESS) return Done(rc);
    if (level < OPOS_CH_INTERNAL || level > OPOS_CH_INTERACTIVE) return Done(OPOS_E_ILLEGAL);
    // Without a reply channel the only check is that the port still takes a harmless command.
    const long rc = Write({{0x1B, 'a', 0}});
    checkHealthText_ = rc == OPOS_SUCCESS ? L"Internal HCheck: Successful" : L"Internal HCheck: Failed";
    return Done(rc);
}

long ReceiptService::NotSupported() { return Done(open_ ? OPOS_E_ILLEGAL : OPOS_E_CLOSED); }

long ReceiptService::Enable() {
    // Enable leaves ResultCode to its caller and returns a code for Done.
    if (!claimed_) return OPOS_E_NOTCLAIMED;
    if (enabled_) return OPOS_SUCCESS;
    portIndex_ = tilbox::port::LookupIndex(family_, config_.Port, portIndex_);
    if (!tilbox::port::Open(family_, portIndex_)) {
        log_.Line("- Open port failure: family %d, index %d", family_, portIndex_);
        return OPOS_E_NOHARDWARE;
    }
    if (!tilbox::port::SetOptions(family_, portIndex_, config_)) {
        log_.Line("- Set port option failure: family %d, index %d", family_, portIndex_);
        tilbox::port::Close(family_, portIndex_);
        return OPOS_E_NOHARDWARE;
    }
    // enabled_ must be true before the write, since Disable does nothing unless it is set and so
    // would not close the port on failure.
    enabled_ = true;
    const auto table = static_cast<std::uint8_t>(EscPosTableOf(characterSet_));
    // ESC @ resets the printer, and ESC t then selects the table of the current character set.
    if (const long rc = Write({{0x1B, '@', 0x1B, 't', table}}); rc != OPOS_SUCCESS) {
        Disable();
        return OPOS_E_OFFLINE;
    }
    return OPOS_SUCCESS;
}

void ReceiptService::Disable() noexcept {
    if (!enabled_) return;
    enabled_ = false;
    transaction_ = false;  // what a transaction held is dropped with the device
    held_.clear();
    heldBytes_ = 0;
    tilbox::port::Close(family_, portIndex_);
}

// Each Bytes is one port call, written in order. The first short write stops the loop, and calls
// already written stay sent.
long ReceiptService::Write(const PortCalls& calls) {
    for (const Bytes& call : calls) {
        const int count = static_cast<int>(call.size());
        if (const int written = tilbox::port::Write(family_, portIndex_, call.data(), count); written != count) {
            log_.Line("- Port write: %d of %d bytes", written, count);
            return OPOS_E_FAILURE;
        }
    }
    return OPOS_SUCCESS;
}

long ReceiptService::Send(const PortCalls& calls) {
    if (!transaction_) return Write(calls);
    size_t bytes = 0;
    for (const Bytes& call : calls) bytes += call.size();
    // The limit is checked before anything is held, so a refused call adds none of its bytes.
    if (heldBytes_ + bytes > kMaxHeldBytes) return OPOS_E_FAILURE;
    held_.insert(held_.end(), calls.begin(), calls.end());
    heldBytes_ += bytes;
    return OPOS_SUCCESS;
}

long ReceiptService::GetPropertyNumber(long index) const {
    switch (index) {
    case PIDX_Claimed: return claimed_ ? 1 : 0;
    case PIDX_DeviceEnabled: return enabled_ ? 1 : 0;
    case PIDX_ResultCode: return resultCode_;
    case PIDX_ResultCodeExtended: return resultCodeExtended_;
    // State is idle whenever the service is open; no busy or error state is tracked.
    case PIDX_State: return open_ ? OPOS_S_IDLE : OPOS_S_CLOSED;
    case PIDX_ServiceObjectVersion: return kServiceVersion;
    case PIDX_BinaryConversion: return binaryConversion_;
    case PIDX_PowerState: return OPOS_PS_ONLINE;
    case PIDXPtr_CharacterSet: return static_cast<long>(characterSet_);
    case PIDXPtr_MapMode: return PTR_MM_DOTS;
    case PIDXPtr_RecLineChars: return kLineChars;
    case PIDXPtr_RecLineWidth: return kLineWidth;
    case PIDXPtr_RecLineHeight: return 24;
    case PIDXPtr_RecLineSpacing: return 30;
    case PIDXPtr_RecLinesToPaperCut: return 4;
    case PIDXPtr_CapRecPresent:
    case PIDXPtr_CapRecBarCode:
    case PIDXPtr_CapRecBitmap:
    case PIDXPtr_CapRecBold:
    case PIDXPtr_CapRecDhigh:
    case PIDXPtr_CapRecDwide:
    case PIDXPtr_CapRecPapercut:
    case PIDXPtr_CapRecUnderline:
    case PIDXPtr_CapTransaction: return 1;
    default: return 0;  // the capabilities this printer lacks, and states it cannot sense
    }
}

std::wstring ReceiptService::GetPropertyString(long index) const {
    switch (index) {
    case PIDX_CheckHealthText: return checkHealthText_;
    // The stored description is copied element by element into a wide string.
    case PIDX_DeviceDescription: return std::wstring(description_.begin(), description_.end());
    case PIDX_DeviceName: return deviceName_;
    case PIDX_ServiceObjectDescription: return L"ROVOZ ESC/POS receipt printer service";
    case PIDXPtr_CharacterSetList: return kCharacterSetList;
    case PIDXPtr_RecLineCharsList: return std::to_wstring(kLineChars);
    case PIDXPtr_RecBarCodeRotationList: return L"0";
    default: return L"";
    }
}

long ReceiptService::SetCharacterSet(long value) {
    if (!Listed(value)) return OPOS_E_ILLEGAL;
    if (enabled_) {
        // When enabled, the printer is switched first and characterSet_ changes only if the write
        // succeeds, so the property matches the printer. When disabled, Enable sends the table
        // later.
        const long rc = Write({{0x1B, 't', static_cast<std::uint8_t>(EscPosTableOf(static_cast<unsigned>(value)))}});
        if (rc != OPOS_SUCCESS) return rc;
    }
    characterSet_ = static_cast<unsigned>(value);
    return OPOS_SUCCESS;
}

void ReceiptService::SetPropertyNumber(long index, long value) {
    log_.Line("+ SetPropertyNumber(%ld, %ld)", index, value);
    // Closed is checked before the index, so every property reports closed alike.
    if (!open_) {
        Done(OPOS_E_CLOSED);
        return;
    }
    switch (index) {
    case PIDX_DeviceEnabled:
        if (value) {
            Done(Enable());
            return;
        }
        // Disabling when not enabled is a success that does nothing.
        Disable();
        Done(OPOS_SUCCESS);
        return;
    case PIDX_FreezeEvents: Done(OPOS_SUCCESS); return;  // no events to hold back
    case PIDX_PowerNotify: Done(value == OPOS_PN_DISABLED ? OPOS_SUCCESS : OPOS_E_ILLEGAL); return;
    case PIDX_BinaryConversion:
        // Only OPOS_BC_NONE through OPOS_BC_DECIMAL are accepted; PrintBarCode later refuses the
        // decimal form.
        if (value < OPOS_BC_NONE || value > OPOS_BC_DECIMAL) {
            Done(OPOS_E_ILLEGAL);
            return;
        }
        binaryConversion_ = value;
        Done(OPOS_SUCCESS);
        return;
    case PIDXPtr_CharacterSet: Done(SetCharacterSet(value)); return;
    case PIDXPtr_RecLineChars: Done(value == kLineChars ? OPOS_SUCCESS : OPOS_E_ILLEGAL); return;
    case PIDXPtr_MapMode: Done(value == PTR_MM_DOTS ? OPOS_SUCCESS : OPOS_E_ILLEGAL); return;
    default: Done(OPOS_E_ILLEGAL); return;
    }
}

// No string property is writable: illegal when open, closed otherwise.
void ReceiptService::SetPropertyString(long, const std::wstring&) { Done(open_ ? OPOS_E_ILLEGAL : OPOS_E_CLOSED); }

long ReceiptService::PrintNormal(long station, const std::wstring& data) {
    log_.Line("+ PrintNormal(%ld, %u characters)", station, static_cast<unsigned>(data.size()));
    if (const long rc = CanPrint(); rc != OPOS_SUCCESS) return Done(rc);
    if (station != PTR_S_RECEIPT) return Done(OPOS_E_ILLEGAL);
    // Maps the 1-based "|#B" number to a slot. An unset or out-of-range number gives null, so
    // nothing is printed for it.
    const BitmapLookup stored = [this](long number) -> const PortCalls* {
        if (number < 1 || number > kBitmapCount || bitmaps_[number - 1].empty()) return nullptr;
        return &bitmaps_[number - 1];
    };
    // The character set number is passed as the code page for the text.
    return Done(Send(RenderText(data, characterSet_, stored)));
}

long ReceiptService::PrintBarCode(long station, const std::wstring& data, long symbology, long height, long width,
                                  long alignment, long textPosition) {
    log_.Line("+ PrintBarCode(%ld, %ls, %ld, %ld, %ld, %ld, %ld)", station, data.c_str(), symbology, height, width,
              alignment, textPosition);
    if (const long rc = CanPrint(); rc != OPOS_SUCCESS) return Done(rc);
    if (station != PTR_S_RECEIPT) return Done(OPOS_E_ILLEGAL);
    // Without binary conversion, the text is converted to the character set's code page, with "?"
    // for characters it lacks.
    BarcodeRequest request{ToCodePage(data, characterSet_), false, symbology, height, width, alignment, textPosition};
    if (binaryConversion_ == OPOS_BC_NIBBLE) {
        // Decoded from the caller's own characters: one the code page lacks would read as "?", a nibble.
        std::string text;
        // Any character from 0x80 up becomes "\0", which DecodeNibbles refuses.
        for (wchar_t c : data) text.push_back(c < 0x80 ? static_cast<char>(c) : '\0');
        auto bytes = DecodeNibbles(text);
        if (!bytes) return Done(OPOS_E_ILLEGAL);
        request.data = std::move(*bytes);
        // The decoded bytes are read as symbol values for Code 128 and EAN-128; other symbologies
        // check them as plain data.
        request.symbolValues = true;
    } else if (binaryConversion_ != OPOS_BC_NONE) {
        return Done(OPOS_E_ILLEGAL);  // decimal form is not taken for barcodes
    }
    Bytes bytes;
    if (const long rc = EncodeBarcode(request, bytes); rc != OPOS_SUCCESS) return Done(rc);
    // The whole barcode goes out as one port call.
    return Done(Send({bytes}));
}

long ReceiptService::SetBitmap(long number, long station, const std::wstring& fileName, long width, long alignment) {
    log_.Line("+ SetBitmap(%ld, %ld, %ls, %ld, %ld)", number, station, fileName.c_str(), width, alignment);
    // Only an open device is needed, because the file is prepared in memory and not sent.
    if (!open_) return Done(OPOS_E_CLOSED);
    if (number < 1 || number > kBitmapCount || station != PTR_S_RECEIPT) return Done(OPOS_E_ILLEGAL);
    if (fileName.empty()) {
        bitmaps_[number - 1].clear();  // an empty name forgets the bitmap
        return Done(OPOS_SUCCESS);
    }
    PreparedBitmap bitmap = LoadBitmap(fileName, width, alignment);
    // A failed load leaves the slot's earlier bitmap in place.
    if (bitmap.result != OPOS_SUCCESS) return Done(bitmap.result, bitmap.extended);
    bitmaps_[number - 1] = std::move(bitmap.bands);
    return Done(OPOS_SUCCESS);
}

long ReceiptService::PrintBitmap(long station, const std::wstring& fileName, long width, long alignment) {
    log_.Line("+ PrintBitmap(%ld, %ls, %ld, %ld)", station, fileName.c_str(), width, alignment);
    if (const long rc = CanPrint(); rc != OPOS_SUCCESS) return Done(rc);
    if (station != PTR_S_RECEIPT) return Done(OPOS_E_ILLEGAL);
    const PreparedBitmap bitmap = LoadBitmap(fileName, width, alignment);
    if (bitmap.result != OPOS_SUCCESS) return Done(bitmap.result, bitmap.extended);
    // Each band is its own port call, and inside a transaction the bands are held together.
    return Done(Send(bitmap.bands));
}

long ReceiptService::TransactionPrint(long station, long control) {
    log_.Line("+ TransactionPrint(%ld, %ld)", station, control);
    if (const long rc = CanPrint(); rc != OPOS_SUCCESS) return Done(rc);
    if (station != PTR_S_RECEIPT) return Done(OPOS_E_ILLEGAL);
    if (control == PTR_TP_TRANSACTION) {
        // Transactions do not nest, so a second start is refused.
        if (transaction_) return Done(OPOS_E_ILLEGAL);
        transaction_ = true;
        return Done(OPOS_SUCCESS);
    }
    // Ending without a started transaction, or any other control value, is refused.
    if (control != PTR_TP_NORMAL || !transaction_) return Done(OPOS_E_ILLEGAL);
    transaction_ = false;
    // held_ is emptied before the write, so a failed write does not leave the data to be sent
    // again.
    const PortCalls held = std::exchange(held_, {});
    heldBytes_ = 0;
    return Done(Write(held));
}

long ReceiptService::CutPaper(long percentage) {
    log_.Line("+ CutPaper(%ld)", percentage);
    if (const long rc = CanPrint(); rc != OPOS_SUCCESS) return Done(rc);
    if (percentage < 0 || percentage > 100) return Done(OPOS_E_ILLEGAL);
    // Below 100 percent this sends GS V 66 (feed and partial cut), and at 100 it sends GS V 65
    // (feed and full cut); for example, 50 gives 66.
    return Done(Send({{0x1D, 'V', static_cast<std::uint8_t>(percentage < 100 ? 66 : 65), 0}}));
}

}  // namespace posprinter
