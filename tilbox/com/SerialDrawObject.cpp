/*
 * Implements the COM object around CSerialDraw. Create allocates it and returns the requested
 * interface from the non-delegating Inner, which owns the reference count and the interface table.
 * The IUnknown methods of ISerialDraw forward to outer_, which is the aggregating object or Inner
 * itself. IDispatch calls go to one type-info cache for ISerialDraw, shared by all objects. Each
 * ISerialDraw method runs its CSerialDraw call through CallService, so no C++ exception reaches
 * the COM caller.
 */
#include "SerialDrawObject.h"

#include <new>

#include "ComBoundary.h"
#include "ComModule.h"
#include "TypeInfoCache.h"

namespace tilbox::com {
namespace {

// The cache is built on first use and then shared by every object for the life of the module.
TypeInfoCache& SerialDrawTypeInfo() {
    static TypeInfoCache cache(LIBID_TilboxLib, 1, 0, IID_ISerialDraw);
    return cache;
}

// Method parameters are LONG (32-bit on both Windows ABIs); the service speaks long.
static_assert(sizeof(LONG) == sizeof(long), "LONG and long must agree");
// The static_assert above makes this cast size-correct; the service writes through the same
// storage the COM caller passed.
long* AsLong(LONG* value) { return reinterpret_cast<long*>(value); }

}  // namespace

// Members are initialised in declaration order, and inner_ comes before outer_, so &inner_ is
// valid here; the service is built last and is handed the controlling unknown.
SerialDrawObject::SerialDrawObject(IUnknown* outer) noexcept : inner_(*this), outer_(outer ? outer : &inner_) {
    service_.SetLifetimeOwner(outer_);
}

SerialDrawObject::~SerialDrawObject() = default;

HRESULT SerialDrawObject::Create(IUnknown* outer, REFIID riid, void** ppv) noexcept {
    // Allocation failure returns null instead of throwing, which becomes E_OUTOFMEMORY.
    auto* object = new (std::nothrow) SerialDrawObject(outer);
    if (!object) return E_OUTOFMEMORY;
    // Hold one reference across the query, so a failed query frees the object.
    object->inner_.AddRef();
    const HRESULT hr = object->inner_.QueryInterface(riid, ppv);
    object->inner_.Release();
    return hr;
}

HRESULT SerialDrawObject::Inner::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    struct Entry {
        const IID* iid;
        IUnknown* pointer;
    };
    SerialDrawObject& self = self_;
    // IUnknown maps to Inner itself, so an aggregator gets the non-delegating unknown. The other
    // two interfaces are the object's own, and their AddRef goes through outer_, raising the
    // aggregator's count when aggregated.
    const Entry table[] = {{&IID_IUnknown, this},
                           {&IID_IDispatch, static_cast<IDispatch*>(&self)},
                           {&IID_ISerialDraw, static_cast<ISerialDraw*>(&self)}};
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

// A plain increment, not an interlocked one: the object is apartment-threaded, so only its
// creating thread calls in.
ULONG SerialDrawObject::Inner::AddRef() { return ++self_.refs_; }

ULONG SerialDrawObject::Inner::Release() {
    SerialDrawObject& self = self_;
    const ULONG refs = --self.refs_;
    // Deletion destroys the members in reverse order: the service first and the module lock last.
    if (refs == 0) delete &self;
    return refs;
}

// These delegate, so in an aggregate every interface shares the outer object's identity and count;
// when not aggregated outer_ is &inner_ and the count is refs_.
HRESULT SerialDrawObject::QueryInterface(REFIID riid, void** ppv) { return outer_->QueryInterface(riid, ppv); }
ULONG SerialDrawObject::AddRef() { return outer_->AddRef(); }
ULONG SerialDrawObject::Release() { return outer_->Release(); }

HRESULT SerialDrawObject::GetTypeInfoCount(UINT* count) { return SerialDrawTypeInfo().GetTypeInfoCount(count); }

// The locale is ignored; the cache holds one type info.
HRESULT SerialDrawObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    return SerialDrawTypeInfo().GetTypeInfo(index, info);
}

HRESULT SerialDrawObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    // IDispatch requires IID_NULL here; any other IID is refused before the name lookup.
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return SerialDrawTypeInfo().GetIDsOfNames(names, count, ids);
}

HRESULT SerialDrawObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* exception, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // The cache dispatches through the ISerialDraw vtable of this object, so late-bound calls
    // reach the same forwarding methods as vtable calls.
    return SerialDrawTypeInfo().Invoke(static_cast<ISerialDraw*>(this), id, flags, params, result, exception,
                                       argError);
}

// Each method runs its service call through the one COM boundary.
HRESULT SerialDrawObject::CheckHealth(LONG Level, LONG* pRC) {
    // pRC goes to CallService as well, so a failure inside the call is reported in pRC with S_OK.
    return CallService(service_, "CheckHealth", AsLong(pRC), [&] { return service_.CheckHealth(Level, AsLong(pRC)); });
}

HRESULT SerialDrawObject::ClaimDevice(LONG Timeout, LONG* pRC) {
    return CallService(service_, "ClaimDevice", AsLong(pRC), [&] { return service_.ClaimDevice(Timeout, AsLong(pRC)); });
}

HRESULT SerialDrawObject::Claim(LONG Timeout, LONG* pRC) {
    return CallService(service_, "Claim", AsLong(pRC), [&] { return service_.Claim(Timeout, AsLong(pRC)); });
}

HRESULT SerialDrawObject::CloseService(LONG* pRC) {
    return CallService(service_, "CloseService", AsLong(pRC), [&] { return service_.CloseService(AsLong(pRC)); });
}

HRESULT SerialDrawObject::Close(LONG* pRC) {
    return CallService(service_, "Close", AsLong(pRC), [&] { return service_.Close(AsLong(pRC)); });
}

HRESULT SerialDrawObject::COFreezeEvents(VARIANT_BOOL Freeze, LONG* pRC) {
    return CallService(service_, "COFreezeEvents", AsLong(pRC), [&] { return service_.COFreezeEvents(Freeze, AsLong(pRC)); });
}

HRESULT SerialDrawObject::DirectIO(LONG Command, LONG* pData, BSTR* pString, LONG* pRC) {
    // pData uses the same LONG-to-long cast as pRC, so the service reads and writes the caller's
    // value directly.
    return CallService(service_, "DirectIO", AsLong(pRC), [&] { return service_.DirectIO(Command, AsLong(pData), pString, AsLong(pRC)); });
}

HRESULT SerialDrawObject::GetOpenResult(LONG* pRC) {
    // pRC here receives the open result as the returned value, so CallService gets null and
    // reports a failure as an HRESULT instead of writing it.
    return CallService(service_, "GetOpenResult", nullptr, [&] { return service_.GetOpenResult(AsLong(pRC)); });
}

HRESULT SerialDrawObject::OpenService(BSTR DeviceClass, BSTR DeviceName, IDispatch* pDisptch, LONG* pRC) {
    return CallService(service_, "OpenService", AsLong(pRC), [&] { return service_.OpenService(DeviceClass, DeviceName, pDisptch, AsLong(pRC)); });
}

HRESULT SerialDrawObject::ReleaseDevice(LONG* pRC) {
    return CallService(service_, "ReleaseDevice", AsLong(pRC), [&] { return service_.ReleaseDevice(AsLong(pRC)); });
}

// This is the ISerialDraw Release with a result code, distinct from the IUnknown Release() by its
// parameter.
HRESULT SerialDrawObject::Release(LONG* pRC) {
    return CallService(service_, "Release", AsLong(pRC), [&] { return service_.Release(AsLong(pRC)); });
}

HRESULT SerialDrawObject::GetPropertyNumber(LONG PropIndex, LONG* pNumber) {
    // Property accessors have no result-code parameter, so a failure at the boundary comes back
    // only as the HRESULT.
    return CallService(service_, "GetPropertyNumber", nullptr, [&] { return service_.GetPropertyNumber(PropIndex, AsLong(pNumber)); });
}

HRESULT SerialDrawObject::GetPropertyString(LONG PropIndex, BSTR* pString) {
    return CallService(service_, "GetPropertyString", nullptr, [&] { return service_.GetPropertyString(PropIndex, pString); });
}

HRESULT SerialDrawObject::SetPropertyNumber(LONG PropIndex, LONG Number) {
    return CallService(service_, "SetPropertyNumber", nullptr, [&] { return service_.SetPropertyNumber(PropIndex, Number); });
}

HRESULT SerialDrawObject::SetPropertyString(LONG PropIndex, BSTR strString) {
    return CallService(service_, "SetPropertyString", nullptr, [&] { return service_.SetPropertyString(PropIndex, strString); });
}

HRESULT SerialDrawObject::ResetStatistics(BSTR StatisticsBuffer, LONG* pRC) {
    return CallService(service_, "ResetStatistics", AsLong(pRC), [&] { return service_.ResetStatistics(StatisticsBuffer, AsLong(pRC)); });
}

HRESULT SerialDrawObject::RetrieveStatistics(BSTR* pStatisticsBuffer, LONG* pRC) {
    return CallService(service_, "RetrieveStatistics", AsLong(pRC), [&] { return service_.RetrieveStatistics(pStatisticsBuffer, AsLong(pRC)); });
}

HRESULT SerialDrawObject::UpdateStatistics(BSTR StatisticsBuffer, LONG* pRC) {
    return CallService(service_, "UpdateStatistics", AsLong(pRC), [&] { return service_.UpdateStatistics(StatisticsBuffer, AsLong(pRC)); });
}

HRESULT SerialDrawObject::CompareFirmwareVersion(BSTR FirmwareFileName, LONG* pResult, LONG* pRC) {
    return CallService(service_, "CompareFirmwareVersion", AsLong(pRC), [&] { return service_.CompareFirmwareVersion(FirmwareFileName, AsLong(pResult), AsLong(pRC)); });
}

HRESULT SerialDrawObject::UpdateFirmware(BSTR FirmwareFileName, LONG* pRC) {
    return CallService(service_, "UpdateFirmware", AsLong(pRC), [&] { return service_.UpdateFirmware(FirmwareFileName, AsLong(pRC)); });
}

HRESULT SerialDrawObject::OpenDrawer(LONG* pRC) {
    return CallService(service_, "OpenDrawer", AsLong(pRC), [&] { return service_.OpenDrawer(AsLong(pRC)); });
}

HRESULT SerialDrawObject::WaitForDrawerClose(LONG BeepTimeout, LONG BeepFrenquency, LONG BeepDuration, LONG BeepDelay,
                                             LONG* pRC) {
    // CallService touches the service again only on failure, since a successful call may end with
    // this object already deleted.
    return CallService(service_, "WaitForDrawerClose", AsLong(pRC), [&] { return service_.WaitForDrawerClose(BeepTimeout, BeepFrenquency, BeepDuration, BeepDelay, AsLong(pRC)); });
}

}  // namespace tilbox::com
