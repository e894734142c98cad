#include "LateBound.h"

#include <oleauto.h>

#include <algorithm>
#include <vector>

namespace com {

HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* exception) noexcept {
    if (!object || !name || !params) return E_POINTER;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    UINT argError = 0;
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, params, result, exception, &argError);
}

HRESULT CallByName(IDispatch* object, const wchar_t* name, std::initializer_list<VARIANT> args, VARIANT* result,
                   WORD flags) noexcept {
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
    return CallByName(object, name, {}, result, DISPATCH_PROPERTYGET | DISPATCH_METHOD);
}

HRESULT PutByName(IDispatch* object, const wchar_t* name, VARIANT value) noexcept {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return InvokeByName(object, name, DISPATCH_PROPERTYPUT, &params, nullptr);
}

namespace {

// A VARIANT of one type, its value set by `set`.
template <VARTYPE Type, typename Set>
VARIANT Make(Set set) noexcept {
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = Type;
    set(v);
    return v;
}

}  // namespace

VARIANT LongArg(long value) noexcept { return Make<VT_I4>([&](VARIANT& v) { V_I4(&v) = value; }); }
VARIANT BoolArg(bool value) noexcept {
    return Make<VT_BOOL>([&](VARIANT& v) { V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE; });
}
VARIANT BstrArg(BSTR value) noexcept { return Make<VT_BSTR>([&](VARIANT& v) { V_BSTR(&v) = value; }); }
VARIANT DispatchArg(IDispatch* value) noexcept { return Make<VT_DISPATCH>([&](VARIANT& v) { V_DISPATCH(&v) = value; }); }
VARIANT LongRefArg(long* value) noexcept {
    return Make<VT_I4 | VT_BYREF>([&](VARIANT& v) { V_I4REF(&v) = reinterpret_cast<LONG*>(value); });
}
VARIANT BstrRefArg(BSTR* value) noexcept { return Make<VT_BSTR | VT_BYREF>([&](VARIANT& v) { V_BSTRREF(&v) = value; }); }

long AsLong(const VARIANT& value, long fallback) noexcept {
    VARIANT converted;
    ::VariantInit(&converted);
    if (FAILED(::VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_I4))) return fallback;
    return V_I4(&converted);
}

}  // namespace com
