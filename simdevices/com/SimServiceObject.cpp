/*
 * Implements a COM object that the control drives through Invoke, which InvokeServiceMethod routes
 * to OpenService, CloseService or the ServiceCore. The core calls back through EventPort:
 * RequestDelivery posts one WM_SIM_DELIVER to the hidden window, and OnMessage then runs
 * DeliverNext on the control's thread. FireData and FireError call the control's SOData and
 * SOError by name. Feed lines from the pipe thread arrive as WM_SIM_FEED, are answered on this
 * thread, and their events are signalled back to the pipe thread.
 */
#include "SimServiceObject.h"

#include <oleauto.h>

#include <cwchar>
#include <new>

#include "LateBound.h"
#include "ModuleLock.h"
#include "ServiceMethods.h"

namespace simcom {

using namespace opos;

namespace {

// The device key's "ShowWindow" is a DWORD 1.
bool WantsWindow(const std::wstring& deviceClass, const std::wstring& deviceName) {
    // A missing key, a value of another type, or any value other than 1 gives false.
    const std::wstring key = L"SOFTWARE\\OLEforRetail\\ServiceOPOS\\" + deviceClass + L"\\" + deviceName;
    DWORD value = 0;
    DWORD size = sizeof value;
    return ::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"ShowWindow", RRF_RT_REG_DWORD, nullptr, &value, &size) ==
               ERROR_SUCCESS &&
           value == 1;
}

}  // namespace

SimServiceObject::SimServiceObject(const SimClass& simClass)
    : class_(simClass), core_(simClass.makeDevice(), *this) {
    // Every live object holds one module lock, keeping the DLL loaded until the destructor
    // releases it.
    com::LockModule();
}

SimServiceObject::~SimServiceObject() {
    // The pipe is stopped before the queue is drained, so no WM_SIM_FEED can be posted after the
    // drain.
    pipe_.Stop();
    DropPendingFeeds();
    com::UnlockModule();
}

HRESULT SimServiceObject::Create(const SimClass& simClass, IUnknown* outer, REFIID riid, void** ppv) noexcept {
    if (outer) return CLASS_E_NOAGGREGATION;
    SimServiceObject* object = nullptr;
    try {
        // refs_ starts at 1, and Release below drops that reference after QueryInterface has added
        // its own; a failed window or QueryInterface therefore deletes the object.
        object = new SimServiceObject(simClass);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    // The raw pointer in the lambda stays valid because the window is a member: the window is
    // destroyed with the object, and its user data is cleared first.
    const bool window = object->window_.Create(
        [object](UINT message, WPARAM, LPARAM lParam) { object->OnMessage(message, lParam); });
    const HRESULT hr = window ? object->QueryInterface(riid, ppv) : HRESULT_FROM_WIN32(::GetLastError());
    object->Release();
    return hr;
}

HRESULT SimServiceObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // Both interfaces return the same IDispatch pointer, which keeps the COM identity rule.
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG SimServiceObject::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }

ULONG SimServiceObject::Release() {
    const LONG refs = ::InterlockedDecrement(&refs_);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

HRESULT SimServiceObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;  // members by name only
    return S_OK;
}

HRESULT SimServiceObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT SimServiceObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids) return E_POINTER;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    // Only the member name is resolved; any further names would be parameter names, so they stay
    // DISPID_UNKNOWN and the call reports DISP_E_UNKNOWNNAME.
    ids[0] = ServiceMethodId(names[0]);
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT SimServiceObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO*, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // Property puts are refused; properties are set only through the SetProperty* methods.
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_POINTER;
    // A control may let go of this object inside an event this call raises.
    const com_ptr<IDispatch> keepAlive = com_ptr<IDispatch>::share(this);
    return InvokeServiceMethod(*this, id, *params, result, argError);
}

long SimServiceObject::OpenService(const std::wstring& deviceClass, const std::wstring& deviceName,
                                   IDispatch* callback) {
    // The open result is reset on every open and is set only when the pipe cannot be made.
    openResult_ = 0;
    if (!callback) return core_.Finish(OPOS_E_ILLEGAL);
    const long rc = core_.Open(deviceClass, deviceName);
    if (rc != OPOS_SUCCESS) return rc;
    // The feed pipe is the device's port: a second open device of the same name has none.
    if (!pipe_.Start(deviceName, window_.Handle(), WM_SIM_FEED)) {
        // The core is closed again, so a failed pipe leaves no half-open device.
        core_.Close();
        openResult_ = OPOS_ORS_NOPORT;
        return core_.Finish(OPOS_E_NOHARDWARE);
    }
    // The callback is kept only once the open has succeeded, so a failed open raises no events
    // later.
    callback_ = com_ptr<IDispatch>::share(callback);
    // A window is a help for a person, not part of the device: without one the device still works.
    if (class_.window && WantsWindow(deviceClass, deviceName))
        (void)deviceWindow_.Create(*class_.window, deviceName, [this](const std::wstring& command) {
            return core_.Feed(command);
        });
    return rc;
}

long SimServiceObject::CloseService() {
    const long rc = core_.Close();
    deviceWindow_.Destroy();
    pipe_.Stop();
    DropPendingFeeds();
    callback_.reset();
    return rc;
}

void SimServiceObject::RequestDelivery() noexcept {
    // Many requests made before the window runs one WM_SIM_DELIVER produce a single posted
    // message. If PostMessageW fails, the flag stays false and the next request tries again.
    if (deliveryPosted_) return;
    deliveryPosted_ = ::PostMessageW(window_.Handle(), WM_SIM_DELIVER, 0, 0) != FALSE;
}

void SimServiceObject::FireData(long status) noexcept {
    const com_ptr<IDispatch> callback = callback_;  // the handler may close the device
    if (callback) (void)com::CallByName(callback.get(), L"SOData", {com::LongArg(status)}, nullptr);
}

long SimServiceObject::FireError(long resultCode, long extended, long locus, long offered) noexcept {
    const com_ptr<IDispatch> callback = callback_;
    // The offered response stands when there is no callback or the call fails; otherwise the
    // control may change it through the by-reference argument.
    long response = offered;
    if (callback)
        (void)com::CallByName(callback.get(), L"SOError",
                              {com::LongArg(resultCode), com::LongArg(extended), com::LongArg(locus),
                               com::LongRefArg(&response)},
                              nullptr);
    return response;
}

void SimServiceObject::OnMessage(UINT message, LPARAM lParam) {
    // The control may release this object inside DeliverNext's events; this reference keeps it
    // alive until the handler returns.
    const com_ptr<IDispatch> keepAlive = com_ptr<IDispatch>::share(this);
    if (message == WM_SIM_DELIVER) {
        // The flag is cleared before DeliverNext, so a RequestDelivery made during delivery posts
        // a new message.
        deliveryPosted_ = false;
        core_.DeliverNext();
    } else if (message == WM_SIM_FEED) {
        AnswerFeed(lParam);
    }
}

void SimServiceObject::AnswerFeed(LPARAM lParam) noexcept {
    // Takes ownership of the heap shared_ptr posted by the pipe thread. The shared_ptr keeps the
    // FeedRequest alive even if the pipe thread no longer holds it.
    std::unique_ptr<std::shared_ptr<FeedRequest>> handed(reinterpret_cast<std::shared_ptr<FeedRequest>*>(lParam));
    FeedRequest& request = **handed;
    try {
        request.reply = core_.Feed(request.line);
    } catch (...) {
        request.reply = L"ERROR out of memory";
    }
    ::SetEvent(request.done.get());
}

void SimServiceObject::DropPendingFeeds() noexcept {
    MSG message;
    // Deleting each posted shared_ptr drops this side's reference. The Handle check covers an
    // object whose window was never created.
    while (window_.Handle() && ::PeekMessageW(&message, window_.Handle(), WM_SIM_FEED, WM_SIM_FEED, PM_REMOVE))
        delete reinterpret_cast<std::shared_ptr<FeedRequest>*>(message.lParam);
}

}  // namespace simcom
