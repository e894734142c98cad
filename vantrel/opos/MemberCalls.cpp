/*
 * Owns VARIANTs and calls IDispatch members by name. Call, Get and Put all go through Invoke,
 * which reverses the arguments into a DISPPARAMS. For a write, Invoke also adds the named
 * DISPID_PROPERTYPUT argument, then calls com::InvokeByName. Any failure becomes an OleError that
 * carries the object's exception text or the system message.
 */
#include "MemberCalls.h"

#include "LateBound.h"
#include "OleError.h"
#include "narrow_text.h"

namespace vantrel {
namespace {

Variant Converted(const Variant& value, VARTYPE type) {
    Variant converted;
    // Flags 0 apply the usual automation coercion, so a VT_BSTR "12" becomes VT_I4 12. The source
    // is not changed; the const_cast only fits the API's signature.
    const HRESULT hr = ::VariantChangeType(converted.get(), const_cast<VARIANT*>(value.get()), 0, type);
    if (FAILED(hr)) throw OleError(hr, SystemErrorText(hr));
    return converted;
}

std::wstring WideName(const std::string& name) { return std::wstring(name.begin(), name.end()); }

}  // namespace

Variant::Variant(const std::string& text) : Variant() {
    BSTR wide = WideBstr(text);
    if (!wide) throw OleError(E_OUTOFMEMORY, SystemErrorText(E_OUTOFMEMORY));
    V_VT(&value_) = VT_BSTR;
    V_BSTR(&value_) = wide;
}

Variant::Variant(const Variant& other) : Variant() {
    const HRESULT hr = ::VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
    if (FAILED(hr)) throw OleError(hr, SystemErrorText(hr));
}

long Variant::AsLong() const { return V_I4(Converted(*this, VT_I4).get()); }
// Any VT_BOOL value other than VARIANT_FALSE reads as true.
bool Variant::AsBool() const { return V_BOOL(Converted(*this, VT_BOOL).get()) != VARIANT_FALSE; }
std::string Variant::AsString() const { return NarrowText(V_BSTR(Converted(*this, VT_BSTR).get())); }

Variant MemberCalls::Invoke(const std::string& name, WORD flags, std::vector<Variant> args) const {
    // Automation passes arguments last first.
    std::vector<VARIANTARG> reversed;
    reversed.reserve(args.size());
    // The arguments [a, b] become [b, a]. The VARIANTARGs are bitwise copies whose contents stay
    // owned by args, which outlives the call.
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it->get());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property write must pass its value as the one named argument DISPID_PROPERTYPUT, and it
    // asks for no result.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    Variant result;
    EXCEPINFO info{};
    const HRESULT hr = com::InvokeByName(object_.Get(), WideName(name).c_str(), flags, &params,
                                         flags == DISPATCH_PROPERTYPUT ? nullptr : result.get(), &info);
    if (FAILED(hr)) ThrowInvokeError(hr, info);
    return result;
}

Variant MemberCalls::Call(const std::string& method, const std::vector<Variant>& args) const {
    return Invoke(method, DISPATCH_METHOD, args);
}

Variant MemberCalls::Get(const std::string& property) const { return Invoke(property, DISPATCH_PROPERTYGET, {}); }

void MemberCalls::Put(const std::string& property, const Variant& value) const {
    Invoke(property, DISPATCH_PROPERTYPUT, {value});
}

}  // namespace vantrel
