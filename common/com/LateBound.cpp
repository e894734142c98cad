/*
 * Calls IDispatch members by name: each call resolves the name with GetIDsOfNames, then invokes
 * that DISPID. Helpers build VARIANT arguments and read a VARIANT back as a long.
 */
#include "LateBound.h"

#include <oleauto.h>

#include <algorithm>
#include <vector>

namespace com {

HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* exception) noexcept {
    // Null object, name or params give E_POINTER; result and exception pass through unchecked.
    if (!object || !name || !params) return E_POINTER;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    UINT argError = 0;
    // argError, the index of a bad argument, is discarded.
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, params, result, exception, &argError);
}

HRESULT CallByName(IDispatch* object, const wchar_t* name, std::initializer_list<VARIANT> args, VARIANT* result,
                   WORD flags) noexcept {
    // Copying the arguments is the step that can throw; any exception becomes E_OUTOFMEMORY.
    try {
        std::vector<VARIANT> reversed(args.begin(), args.end());
        std::reverse(reversed.begin(), reversed.end());  // DISPPARAMS holds the last argument first
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        return InvokeByName(object, name, flags, &params, result);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT GetByName(IDispatch* object, const wchar_t* name, VARIANT* result) noexcept {
    // Both flags let the name resolve whether the object exposes it as a property or as a method
    // without arguments.
    return CallByName(object, name, {}, result, DISPATCH_PROPERTYGET | DISPATCH_METHOD);
}

HRESULT PutByName(IDispatch* object, const wchar_t* name, VARIANT value) noexcept {
    DISPID named = DISPID_PROPERTYPUT;
    // A property put needs its single argument named DISPID_PROPERTYPUT, hence one named argument.
    DISPPARAMS params{&value, &named, 1, 1};
    return InvokeByName(object, name, DISPATCH_PROPERTYPUT, &params, nullptr);
}

VARIANT LongArg(long value) noexcept {
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

VARIANT BoolArg(bool value) noexcept {
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// The BSTR is stored, not copied, so the caller keeps it alive and frees it.
VARIANT BstrArg(BSTR value) noexcept {
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = value;
    return v;
}

VARIANT DispatchArg(IDispatch* value) noexcept {
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = value;
    return v;
}

// By-reference arguments let the callee write back into the caller's long.
VARIANT LongRefArg(long* value) noexcept {
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_I4 | VT_BYREF;
    V_I4REF(&v) = reinterpret_cast<LONG*>(value);
    return v;
}

VARIANT BstrRefArg(BSTR* value) noexcept {
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_BSTR | VT_BYREF;
    V_BSTRREF(&v) = value;
    return v;
}

long AsLong(const VARIANT& value, long fallback) noexcept {
    VARIANT converted;
    ::VariantInit(&converted);
    // Any conversion VariantChangeType can make to VT_I4 is taken, such as a VT_BSTR holding "42"
    // giving 42; a failed one returns fallback.
    if (FAILED(::VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_I4))) return fallback;
    return V_I4(&converted);
}

}  // namespace com
