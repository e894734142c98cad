#pragma once
// The receipt printer service object without COM: life cycle, properties and the printer
// methods, each returning its OPOS result and leaving it in ResultCode. Output goes through
// the port library that the device key's PortFlag picks, opened at enable and closed at
// disable; nothing is read back, so the port can be shared with a drawer's status polling.
#include <windows.h>

#include <array>
#include <string>

#include "Bytes.h"
#include "DeviceConfig.h"
#include "TraceLog.h"

namespace posprinter {

class ReceiptService {
public:
    static constexpr int kBitmapCount = 20;
    static constexpr int kLineWidth = 512;  // dots of the receipt station
    static constexpr int kLineChars = 42;
    static constexpr unsigned kDefaultCharacterSet = 437;
    static constexpr wchar_t kCharacterSetList[] = L"437,850,852,858,866,1252";

    ReceiptService() = default;
    ~ReceiptService();  // closes a service still open
    ReceiptService(const ReceiptService&) = delete;
    ReceiptService& operator=(const ReceiptService&) = delete;

    long OpenService(const std::wstring& deviceClass, const std::wstring& deviceName);
    long CloseService();
    long ClaimDevice(long timeout);
    long ReleaseDevice();
    long CheckHealth(long level);
    // DirectIO, statistics and firmware: this service has none.
    long NotSupported();
    long GetOpenResult() const noexcept { return openResult_; }

    long GetPropertyNumber(long index) const;
    std::wstring GetPropertyString(long index) const;
    void SetPropertyNumber(long index, long value);
    void SetPropertyString(long index, const std::wstring& value);

    long PrintNormal(long station, const std::wstring& data);
    long PrintBarCode(long station, const std::wstring& data, long symbology, long height, long width,
                      long alignment, long textPosition);
    long SetBitmap(long number, long station, const std::wstring& fileName, long width, long alignment);
    long PrintBitmap(long station, const std::wstring& fileName, long width, long alignment);
    long TransactionPrint(long station, long control);
    long CutPaper(long percentage);

private:
    long Done(long result, long extended = 0) noexcept;
    // OPOS_SUCCESS when output may go out now: open, claimed, enabled.
    long CanPrint() const noexcept;
    long Enable();
    void Disable() noexcept;
    // Writes each call whole, or holds them while a transaction is open.
    long Send(const PortCalls& calls);
    long Write(const PortCalls& calls);
    long SetCharacterSet(long value);

    bool open_ = false;
    bool claimed_ = false;
    bool enabled_ = false;
    long resultCode_ = 101;  // OPOS_E_CLOSED
    long resultCodeExtended_ = 0;
    long openResult_ = 0;
    long binaryConversion_ = 0;
    unsigned characterSet_ = kDefaultCharacterSet;
    std::wstring deviceName_;
    std::string description_;
    tilbox::DeviceConfig config_;
    tilbox::TraceLog log_;
    int family_ = 0;
    int portIndex_ = 0;
    bool transaction_ = false;
    PortCalls held_;
    size_t heldBytes_ = 0;
    std::array<PortCalls, kBitmapCount> bitmaps_;
    std::wstring checkHealthText_;
};

}  // namespace posprinter
