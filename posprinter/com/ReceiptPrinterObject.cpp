/*
 * Implements ReceiptPrinterObject. Create builds each object with one reference and hands out an
 * interface through QueryInterface. QueryInterface answers IUnknown, IDispatch and IReceiptPrinter
 * with the same pointer. The IDispatch methods delegate to the type info taken from the shared
 * g_library. Each IReceiptPrinter method forwards to the owned service_ through Guard, so
 * late-bound and vtable calls reach the same code.
 */
#include "ReceiptPrinterObject.h"

#include <new>
#include <string>

#include "ModuleLock.h"
#include "OposNumbers.h"
#include "TypeLibrary.h"
#include "com_ptr.h"

namespace posprinter {
namespace {

// One per module, and shared by GetTypeInfo, GetIDsOfNames and Invoke.
com::TypeLibrary g_library(LIBID_ReceiptPrinterLib, 1, 0);

// A null BSTR becomes an empty string. The length comes from SysStringLen, so embedded null
// characters are kept.
std::wstring Text(BSTR text) { return text ? std::wstring(text, ::SysStringLen(text)) : std::wstring(); }

// The one place a service call meets its COM caller: an exception (only out of memory can
// come) becomes OPOS_E_FAILURE in pRC, or E_OUTOFMEMORY where there is none.
template <typename Call>
HRESULT Guard(LONG* pRC, Call&& call) noexcept {
    try {
        // Without pRC, the call still runs but its value is discarded. SetPropertyNumber and
        // SetPropertyString use that case.
        if (pRC) *pRC = call();
        else call();
        return S_OK;
    } catch (...) {
        // No pRC means there is nowhere to put an OPOS code, so the failure must go out as the
        // HRESULT.
        if (!pRC) return E_OUTOFMEMORY;
        *pRC = opos::OPOS_E_FAILURE;
        // With pRC, the HRESULT stays S_OK and the caller reads the failure from pRC.
        // GetPropertyNumber passes its value pointer as pRC, so an exception makes that property
        // value OPOS_E_FAILURE.
        return S_OK;
    }
}

}  // namespace

ReceiptPrinterObject::ReceiptPrinterObject() noexcept { com::LockModule(); }

ReceiptPrinterObject::~ReceiptPrinterObject() { com::UnlockModule(); }

HRESULT ReceiptPrinterObject::Create(const ServiceClass&, IUnknown* outer, REFIID riid, void** ppv) noexcept {
    if (outer) return CLASS_E_NOAGGREGATION;
    // The nothrow form turns allocation failure into a return value instead of an exception
    // crossing into COM.
    auto* object = new (std::nothrow) ReceiptPrinterObject();
    if (!object) return E_OUTOFMEMORY;
    // On success, QueryInterface adds the caller's reference. Release then drops the one the
    // object was born with. If QueryInterface fails, that Release deletes the object again.
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

HRESULT ReceiptPrinterObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // All three IIDs return the same pointer, so any two queries for IUnknown compare equal.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IReceiptPrinter) {
        *ppv = static_cast<IReceiptPrinter*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG ReceiptPrinterObject::AddRef() { return ++refs_; }

ULONG ReceiptPrinterObject::Release() {
    const ULONG refs = --refs_;
    // `refs` is a local copy, so the return after `delete this` touches no member.
    if (refs == 0) delete this;
    return refs;
}

HRESULT ReceiptPrinterObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT ReceiptPrinterObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // Only index 0 exists, matching the count of 1 from GetTypeInfoCount.
    if (index != 0) return DISP_E_BADINDEX;
    return g_library.TypeInfoOf(IID_IReceiptPrinter, info);
}

HRESULT ReceiptPrinterObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    // IDispatch requires IID_NULL here. Any other value is refused before the type library is
    // loaded.
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    com_ptr<ITypeInfo> info;
    const HRESULT hr = g_library.TypeInfoOf(IID_IReceiptPrinter, info.put());
    if (FAILED(hr)) return hr;
    return info->GetIDsOfNames(names, count, ids);
}

HRESULT ReceiptPrinterObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    com_ptr<ITypeInfo> info;
    const HRESULT hr = g_library.TypeInfoOf(IID_IReceiptPrinter, info.put());
    if (FAILED(hr)) return hr;
    // The type info calls back through this object's IReceiptPrinter vtable, so late-bound calls
    // land in the methods below and through Guard.
    return info->Invoke(static_cast<IReceiptPrinter*>(this), id, flags, params, result, exception, argError);
}

HRESULT ReceiptPrinterObject::CheckHealth(LONG Level, LONG* pRC) {
    return Guard(pRC, [&] { return service_.CheckHealth(Level); });
}
HRESULT ReceiptPrinterObject::ClaimDevice(LONG Timeout, LONG* pRC) {
    return Guard(pRC, [&] { return service_.ClaimDevice(Timeout); });
}
HRESULT ReceiptPrinterObject::CloseService(LONG* pRC) {
    return Guard(pRC, [&] { return service_.CloseService(); });
}
HRESULT ReceiptPrinterObject::COFreezeEvents(VARIANT_BOOL, LONG* pRC) {
    // Answers success without consulting service_.
    return Guard(pRC, [&] { return opos::OPOS_SUCCESS; });  // no events to hold back
}
HRESULT ReceiptPrinterObject::DirectIO(LONG, LONG*, BSTR*, LONG* pRC) {
    return Guard(pRC, [&] { return service_.NotSupported(); });
}
HRESULT ReceiptPrinterObject::GetOpenResult(LONG* pRC) {
    return Guard(pRC, [&] { return service_.GetOpenResult(); });
}
HRESULT ReceiptPrinterObject::OpenService(BSTR DeviceClass, BSTR DeviceName, IDispatch*, LONG* pRC) {
    return Guard(pRC, [&] { return service_.OpenService(Text(DeviceClass), Text(DeviceName)); });
}
HRESULT ReceiptPrinterObject::ReleaseDevice(LONG* pRC) {
    return Guard(pRC, [&] { return service_.ReleaseDevice(); });
}
HRESULT ReceiptPrinterObject::GetPropertyNumber(LONG PropIndex, LONG* pNumber) {
    return Guard(pNumber, [&] { return service_.GetPropertyNumber(PropIndex); });
}
// Guard cannot return a BSTR, so this method has its own handler. A null result from
// SysAllocStringLen and a thrown exception both give E_OUTOFMEMORY, with `pString` set to null.
HRESULT ReceiptPrinterObject::GetPropertyString(LONG PropIndex, BSTR* pString) {
    if (!pString) return E_POINTER;
    try {
        const std::wstring value = service_.GetPropertyString(PropIndex);
        *pString = ::SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
        return *pString ? S_OK : E_OUTOFMEMORY;
    } catch (...) {
        *pString = nullptr;
        return E_OUTOFMEMORY;
    }
}
HRESULT ReceiptPrinterObject::SetPropertyNumber(LONG PropIndex, LONG Number) {
    // The comma operator turns the void setter into a 0L value that Guard can call. An exception
    // here comes out as E_OUTOFMEMORY.
    return Guard(nullptr, [&] { return service_.SetPropertyNumber(PropIndex, Number), 0L; });
}
HRESULT ReceiptPrinterObject::SetPropertyString(LONG PropIndex, BSTR String) {
    return Guard(nullptr, [&] { return service_.SetPropertyString(PropIndex, Text(String)), 0L; });
}
// The statistics and firmware methods all answer through service_.NotSupported and ignore their
// other arguments.
HRESULT ReceiptPrinterObject::ResetStatistics(BSTR, LONG* pRC) {
    return Guard(pRC, [&] { return service_.NotSupported(); });
}
HRESULT ReceiptPrinterObject::RetrieveStatistics(BSTR*, LONG* pRC) {
    return Guard(pRC, [&] { return service_.NotSupported(); });
}
HRESULT ReceiptPrinterObject::UpdateStatistics(BSTR, LONG* pRC) {
    return Guard(pRC, [&] { return service_.NotSupported(); });
}
HRESULT ReceiptPrinterObject::CompareFirmwareVersion(BSTR, LONG*, LONG* pRC) {
    return Guard(pRC, [&] { return service_.NotSupported(); });
}
HRESULT ReceiptPrinterObject::UpdateFirmware(BSTR, LONG* pRC) {
    return Guard(pRC, [&] { return service_.NotSupported(); });
}

// Each call converts its BSTR arguments with Text before reaching service_.
HRESULT ReceiptPrinterObject::PrintNormal(LONG Station, BSTR Data, LONG* pRC) {
    return Guard(pRC, [&] { return service_.PrintNormal(Station, Text(Data)); });
}
HRESULT ReceiptPrinterObject::PrintBarCode(LONG Station, BSTR Data, LONG Symbology, LONG Height, LONG Width,
                                           LONG Alignment, LONG TextPosition, LONG* pRC) {
    return Guard(pRC, [&] {
        return service_.PrintBarCode(Station, Text(Data), Symbology, Height, Width, Alignment, TextPosition);
    });
}
HRESULT ReceiptPrinterObject::SetBitmap(LONG BitmapNumber, LONG Station, BSTR FileName, LONG Width, LONG Alignment,
                                        LONG* pRC) {
    return Guard(pRC, [&] { return service_.SetBitmap(BitmapNumber, Station, Text(FileName), Width, Alignment); });
}
HRESULT ReceiptPrinterObject::PrintBitmap(LONG Station, BSTR FileName, LONG Width, LONG Alignment, LONG* pRC) {
    return Guard(pRC, [&] { return service_.PrintBitmap(Station, Text(FileName), Width, Alignment); });
}
HRESULT ReceiptPrinterObject::TransactionPrint(LONG Station, LONG Control, LONG* pRC) {
    return Guard(pRC, [&] { return service_.TransactionPrint(Station, Control); });
}
HRESULT ReceiptPrinterObject::CutPaper(LONG Percentage, LONG* pRC) {
    return Guard(pRC, [&] { return service_.CutPaper(Percentage); });
}

}  // namespace posprinter
