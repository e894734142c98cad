/*
 * Serves one IDispatch::Invoke of a control object. CallMember finds the type library declaration
 * for the DISPID and dispatch flags, checks the argument counts against it, reads the member's
 * name and looks it up in the class's member table. Put, Get or Method then carries out the call
 * through the service link, converting arguments to the declared types and results to the declared
 * return type.
 */
#include "MemberCall.h"

#include <oleauto.h>

#include <utility>
#include <vector>

#include "OposNumbers.h"
#include "owned_variant.h"
#include "com_ptr.h"
#include "unique_resource.h"

namespace controls {
namespace {

// A FUNCDESC given back to its type information at the end of the call.
class FuncDescription {
public:
    // A failed GetFuncDesc leaves desc_ null, which operator bool reports and the destructor
    // skips.
    FuncDescription(ITypeInfo2* info, UINT index) noexcept : info_(info) {
        if (FAILED(info_->GetFuncDesc(index, &desc_))) desc_ = nullptr;
    }
    ~FuncDescription() {
        if (desc_) info_->ReleaseFuncDesc(desc_);
    }
    FuncDescription(const FuncDescription&) = delete;
    FuncDescription& operator=(const FuncDescription&) = delete;
    const FUNCDESC* operator->() const noexcept { return desc_; }
    explicit operator bool() const noexcept { return desc_ != nullptr; }

private:
    ITypeInfo2* info_;
    FUNCDESC* desc_ = nullptr;
};

// The declaration serving these dispatch flags: a property put, else a method, else a get.
HRESULT FindFunction(ITypeInfo2* info, DISPID id, WORD flags, UINT* index) {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        return info->GetFuncIndexOfMemId(id, INVOKE_PROPERTYPUT, index);
    // A caller may pass DISPATCH_METHOD | DISPATCH_PROPERTYGET for a property: the INVOKE_FUNC
    // lookup then fails and the property get is tried instead.
    if ((flags & DISPATCH_METHOD) && SUCCEEDED(info->GetFuncIndexOfMemId(id, INVOKE_FUNC, index))) return S_OK;
    if (flags & DISPATCH_PROPERTYGET) return info->GetFuncIndexOfMemId(id, INVOKE_PROPERTYGET, index);
    return DISP_E_MEMBERNOTFOUND;
}

void SetLong(VARIANT* result, long value) {
    if (!result) return;
    V_VT(result) = VT_I4;
    V_I4(result) = value;
}

// A number property in the type the member declares (VARIANT_BOOL or long).
void SetNumber(VARIANT* result, VARTYPE declared, long value) {
    if (!result) return;
    // With no result VARIANT the value is dropped. Nonzero becomes VARIANT_TRUE, so a service's 1
    // reads as -1 for a Boolean.
    if (declared == VT_BOOL) {
        V_VT(result) = VT_BOOL;
        V_BOOL(result) = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        SetLong(result, value);
    }
}

HRESULT SetString(VARIANT* result, BSTR owned) {
    // A null BSTR is taken as a failed allocation. The string is owned here, so it is freed when
    // there is no result to receive it.
    if (!owned) return E_OUTOFMEMORY;
    if (!result) {
        ::SysFreeString(owned);
        return S_OK;
    }
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = owned;
    return S_OK;
}

// The value argument of a property put, or the only argument of a method, converted.
HRESULT Argument(DISPPARAMS* params, UINT position, VARTYPE type, VARIANT* converted, UINT* argError) {
    // With three arguments, position 0 reads rgvarg[2]; a property put has one argument and reads
    // rgvarg[0]. On failure, argError gets that rgvarg index.
    const UINT index = params->cArgs - 1 - position;  // DISPPARAMS holds the last argument first
    const HRESULT hr = ::VariantChangeType(converted, &params->rgvarg[index], 0, type);
    if (FAILED(hr) && argError) *argError = index;
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT Put(const Member& member, VARTYPE declared, ServiceLink& service, DISPPARAMS* params, UINT* argError) {
    OwnedVariant value;
    if (member.kind == MemberKind::StringProperty) {
        const HRESULT hr = Argument(params, 0, VT_BSTR, &value.value, argError);
        if (FAILED(hr)) return hr;
        (void)service.SetString(member.propertyIndex, V_BSTR(&value.value));
        return S_OK;
    }
    if (member.kind != MemberKind::NumberProperty) return DISP_E_MEMBERNOTFOUND;
    const HRESULT hr = Argument(params, 0, declared == VT_BOOL ? VT_BOOL : VT_I4, &value.value, argError);
    if (FAILED(hr)) return hr;
    // OPOS services take a Boolean property as 1 or 0, not as VARIANT_TRUE (-1).
    const long number = declared == VT_BOOL ? (V_BOOL(&value.value) ? 1 : 0) : V_I4(&value.value);
    (void)service.SetNumber(member.propertyIndex, number);
    return S_OK;
}

HRESULT Get(const ControlClass& controlClass, const Member& member, VARTYPE declared, ServiceLink& service,
            VARIANT* result) {
    switch (member.kind) {
    // declared is the return type the type library gives the get, so a VARIANT_BOOL property comes
    // back as VT_BOOL.
    case MemberKind::NumberProperty: SetNumber(result, declared, service.GetNumber(member.propertyIndex)); return S_OK;
    case MemberKind::StringProperty: return SetString(result, service.GetString(member.propertyIndex));
    case MemberKind::State: SetLong(result, service.State()); return S_OK;
    case MemberKind::ResultCode: SetLong(result, service.ResultCode()); return S_OK;
    case MemberKind::ResultCodeExtended: SetLong(result, service.ResultCodeExtended()); return S_OK;
    case MemberKind::OpenResult: SetLong(result, service.OpenResult()); return S_OK;
    case MemberKind::ControlDescription: return SetString(result, ::SysAllocString(controlClass.description));
    case MemberKind::ControlVersion: SetLong(result, controlClass.version); return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT Method(const Member& member, const FuncDescription& function, ServiceLink& service, IDispatch* callback,
               DISPPARAMS* params, VARIANT* result, UINT* argError) {
    switch (member.kind) {
    case MemberKind::Open: {
        OwnedVariant name;
        const HRESULT hr = Argument(params, 0, VT_BSTR, &name.value, argError);
        if (FAILED(hr)) return hr;
        BSTR text = V_BSTR(&name.value);
        // A null BSTR stands for an empty name, since SysStringLen gives 0 for it; the length is
        // used so the wstring is built from the whole BSTR.
        SetLong(result, service.Open(std::wstring(text ? text : L"", ::SysStringLen(text)), callback));
        return S_OK;
    }
    case MemberKind::Close: SetLong(result, service.Close()); return S_OK;
    case MemberKind::ServiceMethod: {
        // The service declares the same arguments (plus its pRC): by-value ones go converted to
        // the declared type, byref ones pass through, so what the service writes reaches the caller.
        std::vector<OwnedVariant> converted(params->cArgs);
        // converted owns the converted values until the service returns. forwarded holds plain
        // copies that own nothing, kept in rgvarg order, so the service sees the arguments in the
        // same reversed layout.
        std::vector<VARIANT> forwarded(params->cArgs);
        for (UINT position = 0; position < params->cArgs; ++position) {
            const UINT index = params->cArgs - 1 - position;
            const VARTYPE declared = function->lprgelemdescParam[position].tdesc.vt;
            // A VT_PTR parameter is a byref one: the caller must pass a VT_BYREF variant, which is
            // forwarded unchanged.
            if (declared == VT_PTR) {
                if (!(V_VT(&params->rgvarg[index]) & VT_BYREF)) {
                    if (argError) *argError = index;
                    return DISP_E_TYPEMISMATCH;
                }
                forwarded[index] = params->rgvarg[index];
                continue;
            }
            const HRESULT hr = Argument(params, position, declared, &converted[index].value, argError);
            if (FAILED(hr)) return hr;
            forwarded[index] = converted[index].value;
        }
        // The forwarded call carries no named arguments, and the long the service returns becomes
        // the result.
        DISPPARAMS call{forwarded.data(), nullptr, params->cArgs, 0};
        SetLong(result, service.Call(member.serviceMethod, &call));
        return S_OK;
    }
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace

HRESULT CallMember(const ControlClass& controlClass, ITypeInfo* dispatchInfo, ServiceLink& service,
                   IDispatch* callback, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   UINT* argError) noexcept {
    try {
        if (!params) return E_POINTER;
        com_ptr<ITypeInfo2> info;
        // ITypeInfo2 is needed for GetFuncIndexOfMemId.
        if (FAILED(dispatchInfo->QueryInterface(IID_ITypeInfo2, info.put_void()))) return E_UNEXPECTED;
        UINT index = 0;
        if (FAILED(FindFunction(info.get(), id, flags, &index))) return DISP_E_MEMBERNOTFOUND;
        FuncDescription function(info.get(), index);
        if (!function) return E_UNEXPECTED;

        const bool put = function->invkind == INVOKE_PROPERTYPUT;
        // A put must carry exactly one named argument, DISPID_PROPERTYPUT; any other call must
        // carry none.
        if (put ? params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT
                : params->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        // Optional or defaulted parameters are not filled in: the caller must pass exactly as many
        // arguments as the declaration lists.
        if (params->cArgs != static_cast<UINT>(function->cParams)) return DISP_E_BADPARAMCOUNT;

        unique_bstr name;
        // The member is found by the name the type library gives the DISPID, so a table row must
        // spell that name, though its case may differ.
        if (FAILED(info->GetDocumentation(id, name.put(), nullptr, nullptr, nullptr))) return E_UNEXPECTED;
        const Member* member = controlClass.Find(name.get());
        if (!member) return DISP_E_MEMBERNOTFOUND;  // declared in the IDL, missing from the table

        // Cleared before dispatch, so a failing Put, Get or Method leaves the result VT_EMPTY.
        if (result) ::VariantInit(result);
        if (put) return Put(*member, function->lprgelemdescParam[0].tdesc.vt, service, params, argError);
        if (function->invkind == INVOKE_PROPERTYGET)
            return Get(controlClass, *member, function->elemdescFunc.tdesc.vt, service, result);
        return Method(*member, function, service, callback, params, result, argError);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace controls
