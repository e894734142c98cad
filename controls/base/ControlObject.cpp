/*
 * Implements the COM object behind every control class. Create builds it, QueryInterface exposes
 * its three interfaces, and Invoke resolves each dispatch call through the class's type library
 * and hands it to CallMember with the object's service link and service callback. The embedded
 * EventSource shares this object's reference count, and the destructor detaches the service
 * callback before it closes the service.
 */
#include "ControlObject.h"

#include <olectl.h>

#include <new>

#include "MemberCall.h"
#include "ModuleLock.h"

namespace controls {

// events_ takes this object as its container, so its AddRef and Release count on this object. The
// LockModule call here is paired with the UnlockModule call in the destructor.
ControlObject::ControlObject(const ControlClass& controlClass) noexcept
    : class_(controlClass), events_(*this, *controlClass.eventsIid), service_(controlClass.deviceClass) {
    com::LockModule();
}

ControlObject::~ControlObject() {
    // Sinks hear nothing more: the object is already past its last reference.
    if (callback_) callback_->Detach();
    (void)service_.Close();  // an owner that let go without Close: the device is closed now
    com::UnlockModule();
}

// Aggregation is refused. refs_ starts at 0: the AddRef makes it 1, a successful query makes it 2,
// and the Release leaves the caller the single reference. If the callback cannot be made or the
// interface is not offered, the Release takes the count back to 0 and deletes the object.
HRESULT ControlObject::Create(const ControlClass& controlClass, IUnknown* outer, REFIID riid, void** ppv) noexcept {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) ControlObject(controlClass);
    if (!object) return E_OUTOFMEMORY;
    // Hold one reference across the set-up and the query, so a failure frees the object.
    object->AddRef();
    object->callback_ = ServiceCallback::Create(object->events_);
    const HRESULT hr = object->callback_ ? object->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
    object->Release();
    return hr;
}

// Every route to IUnknown goes through the IDispatch base, so each IUnknown query yields the same
// pointer; the class's own dispinterface IID is answered with that IDispatch too.
HRESULT ControlObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    struct Entry {
        const IID* iid;
        IUnknown* pointer;
    };
    const Entry table[] = {{&IID_IUnknown, static_cast<IDispatch*>(this)},
                           {&IID_IDispatch, static_cast<IDispatch*>(this)},
                           {class_.dispatchIid, static_cast<IDispatch*>(this)},
                           {&IID_IConnectionPointContainer, static_cast<IConnectionPointContainer*>(this)},
                           {&IID_IProvideClassInfo, static_cast<IProvideClassInfo*>(this)}};
    for (const Entry& entry : table) {
        if (*entry.iid == riid) {
            entry.pointer->AddRef();
            *ppv = entry.pointer;
            return S_OK;
        }
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG ControlObject::AddRef() { return ++refs_; }

ULONG ControlObject::Release() {
    // The count is read into a local before the delete, since the members are gone afterwards.
    const ULONG refs = --refs_;
    if (refs == 0) delete this;
    return refs;
}

HRESULT ControlObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT ControlObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return class_.typeLibrary->TypeInfoOf(*class_.dispatchIid, info);
}

HRESULT ControlObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    com_ptr<ITypeInfo> info;
    const HRESULT hr = class_.typeLibrary->TypeInfoOf(*class_.dispatchIid, info.put());
    if (FAILED(hr)) return hr;
    return info->GetIDsOfNames(names, count, ids);  // matched without regard to case
}

HRESULT ControlObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO*, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    com_ptr<ITypeInfo> info;
    const HRESULT hr = class_.typeLibrary->TypeInfoOf(*class_.dispatchIid, info.put());
    if (FAILED(hr)) return hr;
    // A caller may drop its last reference from inside an event this call raises.
    const com_ptr<IDispatch> keepAlive = com_ptr<IDispatch>::share(this);
    return CallMember(class_, info.get(), service_, callback_.get(), id, flags, params, result, argError);
}

HRESULT ControlObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (!points) return E_POINTER;
    *points = nullptr;
    return E_NOTIMPL;  // allowed for a container; clients find the one point by its IID
}

HRESULT ControlObject::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (riid != *class_.eventsIid) return CONNECT_E_NOCONNECTION;
    // The AddRef goes to this object, because EventSource shares its count.
    events_.AddRef();
    *point = &events_;
    return S_OK;
}

HRESULT ControlObject::GetClassInfo(ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    return class_.typeLibrary->TypeInfoOf(*class_.clsid, info);
}

}  // namespace controls
