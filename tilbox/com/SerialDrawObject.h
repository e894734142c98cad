#pragma once
// The COM object around CSerialDraw: ISerialDraw by vtable and late-bound by the type library,
// optionally aggregated. Every method only forwards; the service logic lives in CSerialDraw.
#include <windows.h>

#include "ComModule.h"
#include "SerialDraw.h"
#include "Tilbox_h.h"

namespace tilbox::com {

class SerialDrawObject final : public ISerialDraw {
public:
    // Plain when outer is null, else aggregated (the inner IUnknown is handed out).
    static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv) noexcept;

    // IUnknown: delegates to the controlling unknown (the outer object when aggregated).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

    // ISerialDraw
    HRESULT STDMETHODCALLTYPE CheckHealth(LONG Level, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE ClaimDevice(LONG Timeout, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE Claim(LONG Timeout, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE CloseService(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE Close(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE COFreezeEvents(VARIANT_BOOL Freeze, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE DirectIO(LONG Command, LONG* pData, BSTR* pString, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE GetOpenResult(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE OpenService(BSTR DeviceClass, BSTR DeviceName, IDispatch* pDisptch, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE ReleaseDevice(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE Release(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE GetPropertyNumber(LONG PropIndex, LONG* pNumber) override;
    HRESULT STDMETHODCALLTYPE GetPropertyString(LONG PropIndex, BSTR* pString) override;
    HRESULT STDMETHODCALLTYPE SetPropertyNumber(LONG PropIndex, LONG Number) override;
    HRESULT STDMETHODCALLTYPE SetPropertyString(LONG PropIndex, BSTR strString) override;
    HRESULT STDMETHODCALLTYPE ResetStatistics(BSTR StatisticsBuffer, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE RetrieveStatistics(BSTR* pStatisticsBuffer, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE UpdateStatistics(BSTR StatisticsBuffer, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE CompareFirmwareVersion(BSTR FirmwareFileName, LONG* pResult, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE UpdateFirmware(BSTR FirmwareFileName, LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE OpenDrawer(LONG* pRC) override;
    HRESULT STDMETHODCALLTYPE WaitForDrawerClose(LONG BeepTimeout, LONG BeepFrenquency, LONG BeepDuration,
                                                 LONG BeepDelay, LONG* pRC) override;

private:
    // The non-delegating IUnknown: owns the reference count and answers the interface table.
    class Inner final : public IUnknown {
    public:
        explicit Inner(SerialDrawObject& self) noexcept : self_(self) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;

    private:
        SerialDrawObject& self_;
    };

    explicit SerialDrawObject(IUnknown* outer) noexcept;
    ~SerialDrawObject();

    // Members go in reverse order: the service first (disabled, its threads ended, its window
    // gone), then the instance count, and the module lock last, so DllCanUnloadNow never says
    // yes while a thread of this object still runs.
    ModuleLock moduleLock_;
    CountedInstance instance_;
    Inner inner_;
    IUnknown* outer_;  // controlling unknown: the aggregate's, or &inner_
    ULONG refs_ = 0;   // apartment-threaded: only the creating thread calls
    CSerialDraw service_;
};

}  // namespace tilbox::com
