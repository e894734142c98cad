/*
 * Finds a control's default event source interface and describes it. Three ways of reaching the
 * control's coclass type information are tried in a fixed order: IProvideClassInfo, then the type
 * library registered under its CLSID, then the library that holds its dispatch type information.
 * From each coclass the [default, source] interface is read, and the first one whose IID the
 * caller's predicate accepts is taken. For that source the IID, the ITypeInfo and a DISPID-to-name
 * map are recorded. When one way fails, the next is tried.
 */
#include "ControlEventSource.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstdlib>
#include <cstring>

#include "narrow_text.h"
#include "unique_resource.h"

using Microsoft::WRL::ComPtr;

namespace vantrel {
namespace {

// StringFromGUID2 writes the braced form, 38 characters plus the terminator, so the 40-wide buffer
// holds it. It is narrowed here to build the HKCR key path.
std::string GuidText(const GUID& guid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return NarrowText(text, static_cast<int>(wcslen(text)));
}

// The coclass's [default, source] interface.
HRESULT SourceOfCoclass(ITypeInfo* coclass, ComPtr<ITypeInfo>& source) {
    // Only the count of implemented types is needed, so the attributes are released before the
    // loop. A type that is not a coclass gives a count of 0 and falls straight through to
    // CONNECT_E_NOCONNECTION.
    TYPEATTR* attr = nullptr;
    HRESULT hr = coclass->GetTypeAttr(&attr);
    if (FAILED(hr)) return hr;
    const WORD count = attr->typekind == TKIND_COCLASS ? attr->cImplTypes : 0;
    coclass->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < count; ++i) {
        INT flags = 0;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags))) continue;
        // Both flags must be present. An implemented type flagged FDEFAULT alone, such as the
        // coclass's incoming interface, is skipped, and so is a source that is not the default.
        if ((flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
            continue;
        HREFTYPE ref = 0;
        // The first matching entry ends the search, whether it resolves or fails; later entries
        // are not tried.
        if (FAILED(hr = coclass->GetRefTypeOfImplType(i, &ref))) return hr;
        return coclass->GetRefTypeInfo(ref, source.ReleaseAndGetAddressOf());
    }
    return CONNECT_E_NOCONNECTION;
}

// Looks the coclass up by its CLSID in a library that is already loaded. Both the registration way
// and the dispatch-library way use it.
HRESULT CoclassFromLibrary(ITypeLib* library, const CLSID& clsid, ComPtr<ITypeInfo>& coclass) {
    return library->GetTypeInfoOfGuid(clsid, coclass.ReleaseAndGetAddressOf());
}

// HKCR\CLSID\{clsid}\TypeLib names the library; its first registered version is loaded.
HRESULT RegisteredLibrary(const CLSID& clsid, ComPtr<ITypeLib>& library) {
    const std::string classKey = "CLSID\\" + GuidText(clsid) + "\\TypeLib";
    char libid[64] = {};
    // The size is one byte short of the buffer, so the zero-filled last byte keeps libid
    // terminated. A value too long for the buffer makes the call fail, which is reported as not
    // registered.
    DWORD size = sizeof libid - 1;
    if (::RegGetValueA(HKEY_CLASSES_ROOT, classKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, libid, &size) !=
        ERROR_SUCCESS)
        return TYPE_E_LIBNOTREGISTERED;
    unique_hkey versions;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, (std::string("TypeLib\\") + libid).c_str(), 0, KEY_READ,
                        versions.put()) != ERROR_SUCCESS)
        return TYPE_E_LIBNOTREGISTERED;
    char version[64] = {};
    DWORD length = sizeof version;
    // Only the first subkey the registry enumerates is read as the version. When several versions
    // are registered, this code does not choose among them.
    if (::RegEnumKeyExA(versions.get(), 0, version, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return TYPE_E_LIBNOTREGISTERED;
    char* dot = nullptr;
    // Type library version keys are hexadecimal: "1.a" gives major 1 and minor 10, and a key
    // without a dot, such as "2", gives minor 0.
    const unsigned long major = std::strtoul(version, &dot, 16);
    const unsigned long minor = (dot && *dot == '.') ? std::strtoul(dot + 1, nullptr, 16) : 0;
    GUID libGuid{};
    // GUID text in the registry is plain ASCII, so widening each char is enough for
    // CLSIDFromString.
    std::wstring wideLibid(libid, libid + std::strlen(libid));
    HRESULT hr = ::CLSIDFromString(wideLibid.c_str(), &libGuid);
    if (FAILED(hr)) return hr;
    return ::LoadRegTypeLib(libGuid, static_cast<WORD>(major), static_cast<WORD>(minor), 0,
                            library.ReleaseAndGetAddressOf());
}

// The coclass by each way of finding it, in order of preference.
HRESULT CoclassByProvider(IDispatch* control, const CLSID&, ComPtr<ITypeInfo>& coclass) {
    // The control's own description of its class, which a stale registration cannot affect.
    ComPtr<IProvideClassInfo> provider;
    HRESULT hr = control->QueryInterface(IID_PPV_ARGS(&provider));
    return FAILED(hr) ? hr : provider->GetClassInfo(coclass.ReleaseAndGetAddressOf());
}

HRESULT CoclassByRegistration(IDispatch*, const CLSID& clsid, ComPtr<ITypeInfo>& coclass) {
    ComPtr<ITypeLib> library;
    const HRESULT hr = RegisteredLibrary(clsid, library);
    return FAILED(hr) ? hr : CoclassFromLibrary(library.Get(), clsid, coclass);
}

HRESULT CoclassByDispatchLibrary(IDispatch* control, const CLSID& clsid, ComPtr<ITypeInfo>& coclass) {
    ComPtr<ITypeInfo> dispatchInfo;
    // Index 0 is the only type information IDispatch offers. A success that hands back no info
    // becomes E_NOINTERFACE so the caller moves on to its next way.
    HRESULT hr = control->GetTypeInfo(0, LOCALE_USER_DEFAULT, &dispatchInfo);
    if (FAILED(hr) || !dispatchInfo) return FAILED(hr) ? hr : E_NOINTERFACE;
    ComPtr<ITypeLib> library;
    UINT index = 0;
    // The library holding the dispatch interface is searched for the coclass by CLSID; the index
    // it returns is not needed.
    if (FAILED(hr = dispatchInfo->GetContainingTypeLib(&library, &index))) return hr;
    return CoclassFromLibrary(library.Get(), clsid, coclass);
}

// Maps each function's memid to its name through GetDocumentation. A function whose description or
// name cannot be read is skipped rather than failing the call, so any error can only come from
// GetTypeAttr. A repeated memid keeps the last name read.
HRESULT NamesOf(ITypeInfo* info, std::map<DISPID, std::string>& names) {
    TYPEATTR* attr = nullptr;
    const HRESULT hr = info->GetTypeAttr(&attr);
    if (FAILED(hr)) return hr;
    const WORD count = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* func = nullptr;
        if (FAILED(info->GetFuncDesc(i, &func))) continue;
        const MEMBERID id = func->memid;
        info->ReleaseFuncDesc(func);
        unique_bstr name;
        if (SUCCEEDED(info->GetDocumentation(id, name.put(), nullptr, nullptr, nullptr)))
            names[id] = NarrowText(name.get());
    }
    return S_OK;
}

}  // namespace

HRESULT FindEventSource(IDispatch* control, const CLSID& clsid, const std::function<bool(const IID&)>& usable,
                        EventSourceInfo& source) {
    if (!control) return E_POINTER;
    using Finder = HRESULT (*)(IDispatch*, const CLSID&, ComPtr<ITypeInfo>&);
    HRESULT result = CONNECT_E_NOCONNECTION;
    // Order of preference: the control's own answer first, then the registry, then the dispatch
    // interface's library.
    for (Finder find : {&CoclassByProvider, &CoclassByRegistration, &CoclassByDispatchLibrary}) {
        ComPtr<ITypeInfo> coclass, sourceInfo;
        HRESULT hr = find(control, clsid, coclass);
        if (SUCCEEDED(hr)) hr = SourceOfCoclass(coclass.Get(), sourceInfo);
        TYPEATTR* attr = nullptr;
        if (SUCCEEDED(hr)) hr = sourceInfo->GetTypeAttr(&attr);
        // A failure at any step becomes the result and the next way is tried. If nothing is
        // accepted, the most recent failure is returned, or CONNECT_E_NOCONNECTION when no step
        // ever failed.
        if (FAILED(hr)) {
            result = hr;
            continue;
        }
        const IID iid = attr->guid;
        sourceInfo->ReleaseTypeAttr(attr);
        // A source the predicate rejects, for example one a stale registration names, moves on to
        // the next way without changing the result.
        if (!usable(iid)) continue;
        source.iid = iid;
        source.names.clear();
        // source.iid and source.names are written before NamesOf runs; typeInfo is set only after
        // NamesOf succeeds.
        if (FAILED(hr = NamesOf(sourceInfo.Get(), source.names))) return hr;
        source.typeInfo = sourceInfo;
        return S_OK;
    }
    return result;
}

}  // namespace vantrel
