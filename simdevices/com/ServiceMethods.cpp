/*
 * Maps member names to DISPIDs by their position in kMethods, and runs a call by checking the id,
 * the named-argument count and the exact argument count. It then invokes the row's lambda with an
 * Args view that presents DISPPARAMS in call order and converts each argument only when the lambda
 * asks for it. A failed conversion throws BadArgument, which becomes DISP_E_TYPEMISMATCH together
 * with the argument's DISPPARAMS index. The lambda's Answer comes back as a VT_I4 or a VT_BSTR
 * result.
 */
#include "ServiceMethods.h"

#include <oleauto.h>

#include <cwchar>
#include <iterator>
#include <string>

#include "SimServiceObject.h"
#include "owned_variant.h"

namespace simcom {
namespace {

using namespace opos;
using sim::SimDevice;

// An argument that does not convert to the declared type; becomes DISP_E_TYPEMISMATCH.
struct BadArgument {
    // This is the rgvarg index (reversed order), the form that Invoke's argError reports.
    UINT index;
};

// The caller's arguments in call order (DISPPARAMS holds the last one first).
class Args {
public:
    explicit Args(DISPPARAMS& params) noexcept : params_(params) {}

    long Long(UINT position) const {
        OwnedVariant value;
        // VariantChangeType writes into a separate variant and leaves the caller's argument
        // untouched. For example, a BSTR "12" becomes 12, while text that does not parse as a
        // number throws.
        if (FAILED(::VariantChangeType(&value.value, &At(position), 0, VT_I4))) throw BadArgument{Index(position)};
        return V_I4(&value.value);
    }
    std::wstring Text(UINT position) const {
        OwnedVariant value;
        if (FAILED(::VariantChangeType(&value.value, &At(position), 0, VT_BSTR))) throw BadArgument{Index(position)};
        BSTR text = V_BSTR(&value.value);
        // A null BSTR gives an empty string; the length comes from SysStringLen rather than a
        // terminator.
        return std::wstring(text ? text : L"", ::SysStringLen(text));
    }
    // The pointer is borrowed here: no AddRef is made, so it is valid only for the duration of the
    // call.
    IDispatch* Dispatch(UINT position) const {
        VARIANT& value = At(position);
        if (V_VT(&value) == VT_DISPATCH) return V_DISPATCH(&value);
        if (V_VT(&value) == (VT_DISPATCH | VT_BYREF) && V_DISPATCHREF(&value)) return *V_DISPATCHREF(&value);
        throw BadArgument{Index(position)};
    }
    // A long passed by reference, written back in the caller's own type.
    void SetLongRef(UINT position, long number) const {
        VARIANT& value = At(position);
        // A VARIANT passed by reference is cleared and replaced by a VT_I4; any other type, or a
        // null reference, throws.
        if (V_VT(&value) == (VT_I4 | VT_BYREF) && V_I4REF(&value)) {
            *V_I4REF(&value) = number;
        } else if (V_VT(&value) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(&value)) {
            ::VariantClear(V_VARIANTREF(&value));
            V_VT(V_VARIANTREF(&value)) = VT_I4;
            V_I4(V_VARIANTREF(&value)) = number;
        } else {
            throw BadArgument{Index(position)};
        }
    }

private:
    // Example: with cArgs 3, position 0 is rgvarg[2] and position 2 is rgvarg[0]. A position must
    // be below cArgs; InvokeServiceMethod's count check ensures this for every row.
    UINT Index(UINT position) const noexcept { return params_.cArgs - 1 - position; }
    VARIANT& At(UINT position) const noexcept { return params_.rgvarg[Index(position)]; }
    DISPPARAMS& params_;
};

// A member's answer: a result code or a number property, or a string property.
struct Answer {
    // number holds a result code or numeric property when isText is false; text is used only when
    // isText is true.
    long number = 0;
    std::wstring text;
    bool isText = false;
};

using Call = Answer (*)(SimServiceObject& object, const Args& args);

struct Method {
    const wchar_t* name;
    UINT argumentCount;
    Call call;
};

Answer Number(long value) { return {value, {}, false}; }

// The row index plus one is the DISPID, so OpenService is 1 and ReadWeight is 15. Inserting a row
// changes the ids of every later row.
const Method kMethods[] = {
    {L"OpenService", 3,
     [](SimServiceObject& o, const Args& a) { return Number(o.OpenService(a.Text(0), a.Text(1), a.Dispatch(2))); }},
    {L"CloseService", 0, [](SimServiceObject& o, const Args&) { return Number(o.CloseService()); }},
    {L"GetOpenResult", 0, [](SimServiceObject& o, const Args&) { return Number(o.OpenResult()); }},
    {L"ClaimDevice", 1, [](SimServiceObject& o, const Args& a) { return Number(o.Core().Claim(a.Long(0))); }},
    {L"ReleaseDevice", 0, [](SimServiceObject& o, const Args&) { return Number(o.Core().Release()); }},
    {L"CheckHealth", 1, [](SimServiceObject& o, const Args& a) { return Number(o.Core().CheckHealth(a.Long(0))); }},
    {L"ClearInput", 0, [](SimServiceObject& o, const Args&) { return Number(o.Core().ClearInput()); }},
    {L"GetPropertyNumber", 1,
     [](SimServiceObject& o, const Args& a) { return Number(o.Core().GetNumber(a.Long(0))); }},
    {L"SetPropertyNumber", 2,
     [](SimServiceObject& o, const Args& a) {
         // The setters answer 0 whatever the core does; nothing from SetNumber reaches the caller.
         o.Core().SetNumber(a.Long(0), a.Long(1));
         return Number(0);
     }},
    {L"GetPropertyString", 1,
     [](SimServiceObject& o, const Args& a) { return Answer{0, o.Core().GetString(a.Long(0)), true}; }},
    {L"SetPropertyString", 2,
     [](SimServiceObject& o, const Args& a) {
         o.Core().SetString(a.Long(0), a.Text(1));
         return Number(0);
     }},
    {L"ClearText", 0,
     [](SimServiceObject& o, const Args&) { return Number(o.Core().Call([](SimDevice& d) { return d.ClearText(); })); }},
    {L"DisplayText", 2,
     [](SimServiceObject& o, const Args& a) {
         // Arguments are converted before Core().Call, so a bad argument throws before the device
         // is touched.
         const std::wstring text = a.Text(0);
         const long attribute = a.Long(1);
         return Number(o.Core().Call([&](SimDevice& d) { return d.DisplayText(text, attribute); }));
     }},
    {L"DisplayTextAt", 4,
     [](SimServiceObject& o, const Args& a) {
         const long row = a.Long(0), column = a.Long(1);
         const std::wstring text = a.Text(2);
         const long attribute = a.Long(3);
         return Number(o.Core().Call([&](SimDevice& d) { return d.DisplayTextAt(row, column, text, attribute); }));
     }},
    {L"ReadWeight", 2,
     [](SimServiceObject& o, const Args& a) {
         // Position 0 is the caller's by-reference weight and position 1 is the timeout.
         const long timeout = a.Long(1);
         long weight = 0;
         sim::ServiceCore& core = o.Core();
         const long rc = core.Call([&](SimDevice& d) { return d.ReadWeight(core, &weight, timeout); });
         // The weight is written back only on OPOS_SUCCESS; any other result code leaves 0 in the
         // caller's variable.
         a.SetLongRef(0, rc == OPOS_SUCCESS ? weight : 0);
         return Number(rc);
     }},
};

}  // namespace

DISPID ServiceMethodId(const wchar_t* name) noexcept {
    // A null name matches no row.
    if (!name) return DISPID_UNKNOWN;
    for (size_t i = 0; i < std::size(kMethods); ++i)
        if (_wcsicmp(kMethods[i].name, name) == 0) return static_cast<DISPID>(i + 1);
    return DISPID_UNKNOWN;
}

HRESULT InvokeServiceMethod(SimServiceObject& object, DISPID id, DISPPARAMS& params, VARIANT* result,
                            UINT* argError) noexcept {
    // This rejects ids that ServiceMethodId never hands out, such as 0, negative ids and ids past
    // the table.
    if (id < 1 || static_cast<size_t>(id) > std::size(kMethods)) return DISP_E_MEMBERNOTFOUND;
    const Method& method = kMethods[id - 1];
    if (params.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    // There are no optional arguments: a call with one argument too few or too many is refused
    // before any conversion.
    if (params.cArgs != method.argumentCount) return DISP_E_BADPARAMCOUNT;
    try {
        const Answer answer = method.call(object, Args(params));
        // A caller that passes no result variant still gets the call run; the answer is simply
        // dropped.
        if (!result) return S_OK;
        ::VariantInit(result);
        if (answer.isText) {
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = ::SysAllocStringLen(answer.text.data(), static_cast<UINT>(answer.text.size()));
            // SysAllocStringLen copies the text by length; if the allocation fails, the result is
            // a VT_BSTR holding null, returned with E_OUTOFMEMORY.
            return V_BSTR(result) ? S_OK : E_OUTOFMEMORY;
        }
        V_VT(result) = VT_I4;
        V_I4(result) = answer.number;
        return S_OK;
    } catch (const BadArgument& bad) {
        if (argError) *argError = bad.index;
        return DISP_E_TYPEMISMATCH;
    } catch (...) {
        // Any other exception, such as an allocation failure while building strings, becomes
        // E_OUTOFMEMORY because the function is noexcept.
        return E_OUTOFMEMORY;
    }
}

}  // namespace simcom
