/*
 * Declares the COM object and the ServiceClass tag that its factory entry carries. The constructor
 * and destructor are private, so an object can only come from Create and can only end through
 * Release reaching zero. Every IReceiptPrinter method returns an HRESULT and reports its OPOS
 * result through the last pointer argument.
 */
#pragma once
// The COM object around ReceiptService: IReceiptPrinter by vtable and late-bound through the
// registered type library. Every method only forwards; no C++ exception crosses into COM.
#include <windows.h>

#include "ReceiptPrinter_h.h"
#include "ReceiptService.h"

namespace posprinter {

// Holds only a pointer to the CLSID that the factory table registers. Create receives it but does
// not read it.
struct ServiceClass {
    const CLSID* clsid;
};

// Single inheritance from IReceiptPrinter gives one vtable, which serves IUnknown, IDispatch and
// IReceiptPrinter alike.
class ReceiptPrinterObject final : public IReceiptPrinter {
public:
    // The signature matches the factory table entry. A non-null `outer` is refused, because
    // aggregation is not supported.
    static HRESULT Create(const ServiceClass&, IUnknown* outer, REFIID riid, void** ppv) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // The IDispatch part is answered from the registered type library, not from hand-written
    // dispatch tables.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

    HRESULT STDMETHODCALLTYPE CheckHealth(LONG Level, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE ClaimDevice(LONG Timeout, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE CloseService(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE COFreezeEvents(VARIANT_BOOL Freeze, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE DirectIO(LONG Command, LONG* pData, BSTR* pString, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE GetOpenResult(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE OpenService(BSTR DeviceClass, BSTR DeviceName, IDispatch* pDispatch, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE ReleaseDevice(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE GetPropertyNumber(LONG PropIndex, LONG* pNumber) override;
    HRESULT STDMETHODCALLTYPE GetPropertyString(LONG PropIndex, BSTR* pString) override;
    HRESULT STDMETHODCALLTYPE SetPropertyNumber(LONG PropIndex, LONG Number) override;
    HRESULT STDMETHODCALLTYPE SetPropertyString(LONG PropIndex, BSTR String) override;
    HRESULT STDMETHODCALLTYPE ResetStatistics(BSTR StatisticsBuffer, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE RetrieveStatistics(BSTR* pStatisticsBuffer, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE UpdateStatistics(BSTR StatisticsBuffer, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE CompareFirmwareVersion(BSTR FirmwareFileName, LONG* pResult, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE UpdateFirmware(BSTR FirmwareFileName, LONG* pRC) override;

    HRESULT STDMETHODCALLTYPE PrintNormal(LONG Station, BSTR Data, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE PrintBarCode(LONG Station, BSTR Data, LONG Symbology, LONG Height, LONG Width,
                                           LONG Alignment, LONG TextPosition, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE SetBitmap(LONG BitmapNumber, LONG Station, BSTR FileName, LONG Width, LONG Alignment,
                                        LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE PrintBitmap(LONG Station, BSTR FileName, LONG Width, LONG Alignment, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE TransactionPrint(LONG Station, LONG Control, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE CutPaper(LONG Percentage, LONG* pRC) override;

private:
    // Private, so an object is never made on the stack or deleted from outside its own Release.
    ReceiptPrinterObject() noexcept;
    ~ReceiptPrinterObject();

    // Starts at 1 for the reference that Create holds while it runs QueryInterface and then
    // releases.
    ULONG refs_ = 1;  // apartment-threaded: only the creating thread calls
    // Owned by value, so it is destroyed when the last Release deletes the object.
    ReceiptService service_;
};

}  // namespace posprinter
