#pragma once
// A simulated device's OPOS service object as its control object calls it: IDispatch by
// member name (OpenService, ClaimDevice, Get/SetPropertyNumber, the device's methods ...),
// events back through the control's "SOData"/"SOError", feed commands from the device's pipe.
// Apartment-threaded: it lives on the control's thread, where its hidden window is.
#include <windows.h>
#include <oaidl.h>

#include <memory>

#include "DeviceWindow.h"
#include "FeedPipe.h"
#include "MessageWindow.h"
#include "ServiceCore.h"
#include "com_ptr.h"

namespace simcom {

struct SimClass {
    const CLSID* clsid;
    const wchar_t* progId;
    const wchar_t* description;
    std::unique_ptr<sim::SimDevice> (*makeDevice)();
    const WindowLayout* window;  // shown when the device key has "ShowWindow"=dword:1
};

class SimServiceObject final : public IDispatch, private sim::EventPort {
public:
    static HRESULT Create(const SimClass& simClass, IUnknown* outer, REFIID riid, void** ppv) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT* argError) override;

    // The members, for the dispatch table.
    long OpenService(const std::wstring& deviceClass, const std::wstring& deviceName, IDispatch* callback);
    long CloseService();
    long OpenResult() const noexcept { return openResult_; }
    sim::ServiceCore& Core() noexcept { return core_; }

private:
    explicit SimServiceObject(const SimClass& simClass);
    ~SimServiceObject();

    void RequestDelivery() noexcept override;
    void FireData(long status) noexcept override;
    long FireError(long resultCode, long extended, long locus, long offered) noexcept override;
    void OnMessage(UINT message, LPARAM lParam);
    void AnswerFeed(LPARAM lParam) noexcept;
    void DropPendingFeeds() noexcept;

    LONG refs_ = 1;
    const SimClass& class_;
    sim::ServiceCore core_;
    com_ptr<IDispatch> callback_;
    MessageWindow window_;
    FeedPipe pipe_;
    DeviceWindow deviceWindow_;
    bool deliveryPosted_ = false;
    long openResult_ = 0;
};

}  // namespace simcom
