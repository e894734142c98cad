/*
 * Serves a control's hold on its OPOS service object. Open reads the ProgID from the device key,
 * creates the object, passes it the control's callback through OpenService and keeps it only on
 * OPOS_SUCCESS. Every later call goes to the service by name. ownResult_ holds a code the control
 * produced itself, so ResultCode can answer without asking the service; each forwarded call clears
 * it.
 */
#include "ServiceCallback.h"

#include <cwchar>
#include <new>

#include "EventSource.h"
#include "ModuleLock.h"
#include "OposNumbers.h"

namespace controls {
namespace {

// Each event method of the service side raises the control event of the same DISPID and shape.
struct EventMethod {
    const wchar_t* name;
    DISPID id;
    UINT argumentCount;
};

// Each DISPID appears once, so FindMethod's first match is the only match.
constexpr EventMethod kEventMethods[] = {
    {L"SOData", opos::DISPID_DataEvent, 1},
    {L"SODirectIO", opos::DISPID_DirectIOEvent, 3},
    {L"SOError", opos::DISPID_ErrorEvent, 4},
    {L"SOOutputComplete", opos::DISPID_OutputCompleteEvent, 1},
    {L"SOStatusUpdate", opos::DISPID_StatusUpdateEvent, 1},
};

const EventMethod* FindMethod(DISPID id) {
    for (const EventMethod& method : kEventMethods)
        if (method.id == id) return &method;
    return nullptr;
}

}  // namespace

// A service may hold this object past the control: the DLL stays loaded until it lets go.
ServiceCallback::ServiceCallback(EventSource& events) noexcept : events_(&events), thread_(::GetCurrentThreadId()) {
    // Each live callback holds the module lock; the destructor gives it back.
    com::LockModule();
}

ServiceCallback::~ServiceCallback() { com::UnlockModule(); }

com_ptr<ServiceCallback> ServiceCallback::Create(EventSource& events) noexcept {
    // Out of memory yields an empty com_ptr instead of throwing.
    return com_ptr<ServiceCallback>(new (std::nothrow) ServiceCallback(events));
}

HRESULT ServiceCallback::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG ServiceCallback::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }

ULONG ServiceCallback::Release() {
    const LONG refs = ::InterlockedDecrement(&refs_);
    // The object deletes itself on the Release that brings the count to zero, whichever thread
    // makes it.
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

HRESULT ServiceCallback::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ServiceCallback::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT ServiceCallback::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    if (count == 0) return S_OK;
    // Only the method name: the event methods take no named arguments.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    for (const EventMethod& method : kEventMethods) {
        // The match ignores case, so "sostatusupdate" finds SOStatusUpdate.
        if (names[0] && _wcsicmp(names[0], method.name) == 0) {
            ids[0] = method.id;
            // ids[0] is filled even when further names make the call fail.
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT ServiceCallback::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO*, UINT*) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // thread_ is the creating thread, so a call made from any other thread is refused before
    // anything fires.
    if (::GetCurrentThreadId() != thread_) return RPC_E_WRONG_THREAD;
    const EventMethod* method = FindMethod(id);
    if (!method || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_POINTER;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    // For example, SOError with three arguments fails here, since its table entry requires four.
    if (params->cArgs != method->argumentCount) return DISP_E_BADPARAMCOUNT;
    if (result) ::VariantInit(result);
    // After Detach, events_ is null and the call still reports S_OK without firing anything.
    if (events_) events_->Fire(method->id, params);
    return S_OK;
}

}  // namespace controls
