/*
 * Plays a service object for control tests behind IDispatch, and makes it creatable in-process by
 * a ProgID. GetIDsOfNames gives each method name in kMethods a DISPID equal to its position plus
 * one. Invoke records each call as text in calls, then answers from the public fields a test sets
 * beforehand. FakeServiceClass writes the ProgID's CLSID key and registers a factory, so creating
 * the service returns the one FakeService passed in. The FakeServiceClass must exist before the
 * control creates its service, and its destructor removes both again.
 */
#include "FakeService.h"

#include <oleauto.h>

#include <cwchar>
#include <iterator>

#include "LateBound.h"
#include "RegistryTrees.h"

namespace controltest {
namespace {

// The CLSID written under the ProgID's key and used to register the class object, so creation by
// the ProgID reaches this process's factory.
const CLSID kFakeServiceClsid = {0x09F7351F, 0xD34E, 0x4BDE, {0xB9, 0x34, 0x32, 0x21, 0xB1, 0x91, 0x09, 0xD6}};

// Position fixes the DISPID: OpenService is 1 and WaitForDrawerClose is 13, so reordering entries
// changes every later ID.
constexpr const wchar_t* kMethods[] = {L"OpenService",       L"CloseService",      L"ClaimDevice",
                                       L"ReleaseDevice",     L"GetOpenResult",     L"GetPropertyNumber",
                                       L"SetPropertyNumber", L"GetPropertyString", L"SetPropertyString",
                                       L"OpenDrawer",        L"DirectIO",          L"CheckHealth",
                                       L"WaitForDrawerClose"};

// Renders one argument for the call log. A dispatch argument becomes "IDispatch", a by-reference
// long or string becomes "&" plus its pointed-to value, and anything else goes through
// VariantChangeType to text, or "?" if that fails. For example, VT_I4 5 gives "5", and a VT_I4 by
// reference to 7 gives "&7".
std::wstring ArgumentText(VARIANT& argument) {
    if (V_VT(&argument) == VT_DISPATCH) return L"IDispatch";
    if (V_VT(&argument) == (VT_I4 | VT_BYREF)) return L"&" + std::to_wstring(*V_I4REF(&argument));
    // A null BSTR is logged as empty, after the "&".
    if (V_VT(&argument) == (VT_BSTR | VT_BYREF)) return L"&" + std::wstring(*V_BSTRREF(&argument) ? *V_BSTRREF(&argument) : L"");
    VARIANT text;
    ::VariantInit(&text);
    // Converting into a separate VARIANT leaves the argument untouched; the new BSTR is copied out
    // and then freed by VariantClear.
    if (FAILED(::VariantChangeType(&text, &argument, 0, VT_BSTR))) return L"?";
    std::wstring value = V_BSTR(&text) ? V_BSTR(&text) : L"";
    ::VariantClear(&text);
    return value;
}

}  // namespace

class FakeServiceFactory final : public IClassFactory {
public:
    // The factory makes no objects of its own: every creation hands out this one service.
    explicit FakeServiceFactory(FakeService* service) : service_(service) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Release never deletes: the factory is owned by FakeServiceClass's unique_ptr, not by its COM
    // references.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives in the test's FakeServiceClass
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        // Each creation adds a reference to the shared service through its QueryInterface, so
        // References() grows with each instance the control makes.
        return service_->QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    FakeService* service_;
};

// The new object starts with refs_ at 1.
com_ptr<FakeService> FakeService::Create() { return com_ptr<FakeService>(new FakeService()); }

ULONG FakeService::Release() {
    // The object deletes itself when the count reaches zero; the caller must not touch it after a
    // 0 return.
    const ULONG refs = --refs_;
    if (refs == 0) delete this;
    return refs;
}

HRESULT FakeService::QueryInterface(REFIID riid, void** ppv) {
    // Both interfaces give the same IDispatch pointer, and each success adds a reference.
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT FakeService::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

HRESULT FakeService::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    *info = nullptr;
    return E_NOTIMPL;
}

// Only names[0] is looked up, case-insensitively, so "openservice" also gets DISPID 1; an unknown
// name gets DISPID_UNKNOWN.
HRESULT FakeService::GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) {
    for (size_t i = 0; i < std::size(kMethods); ++i) {
        if (_wcsicmp(names[0], kMethods[i]) == 0) {
            ids[0] = static_cast<DISPID>(i + 1);
            return S_OK;
        }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT FakeService::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) {
    // IDs outside 1 to 13 are rejected before kMethods is indexed.
    if (id < 1 || id > static_cast<DISPID>(std::size(kMethods))) return DISP_E_MEMBERNOTFOUND;
    const std::wstring name = kMethods[id - 1];
    std::wstring call = name + L"(";
    // rgvarg holds the arguments last-first, so counting down from cArgs-1 writes them in call
    // order, with a comma after every argument but rgvarg[0]. For example, rgvarg {1, 3} logs
    // "SetPropertyNumber(3,1)".
    for (UINT i = params->cArgs; i-- > 0;) call += ArgumentText(params->rgvarg[i]) + (i ? L"," : L"");
    calls.push_back(call + L")");
    // Maps a call-order position to its reversed rgvarg index; a value that cannot be read as a
    // long gives -1.
    auto argument = [&](UINT position) { return com::AsLong(params->rgvarg[params->cArgs - 1 - position], -1); };

    // Methods without a branch of their own, such as ClaimDevice or OpenDrawer, answer 0.
    long answer = 0;
    if (name == L"OpenService") {
        // The last argument is the control's callback dispatch, kept so a test can call back into
        // the control.
        callback = com_ptr<IDispatch>::share(V_DISPATCH(&params->rgvarg[0]));
        answer = openServiceResult;
    } else if (name == L"GetOpenResult") {
        answer = openResult;
    } else if (name == L"GetPropertyNumber") {
        // An index never set is inserted by operator[] and answers 0.
        answer = numbers[argument(0)];
    } else if (name == L"SetPropertyNumber") {
        numbers[argument(0)] = argument(1);
        return S_OK;
    } else if (name == L"GetPropertyString") {
        if (result) {
            V_VT(result) = VT_BSTR;
            // Every GetPropertyString answers the same fixed text in a newly allocated BSTR, which
            // the caller frees.
            V_BSTR(result) = ::SysAllocString(L"Fake service");
        }
        return S_OK;
    } else if (name == L"SetPropertyString") {
        return S_OK;
    } else if (name == L"DirectIO") {
        *V_I4REF(&params->rgvarg[1]) += 1;  // pData comes back changed
    }
    // result is null when the caller discards the return value; the call is still logged.
    if (result) {
        V_VT(result) = VT_I4;
        V_I4(result) = answer;
    }
    return S_OK;
}

// Both results are discarded; if registration fails, cookie_ stays 0, which the destructor checks
// before revoking.
FakeServiceClass::FakeServiceClass(const std::wstring& progId, FakeService* service)
    : progId_(progId), factory_(std::make_unique<FakeServiceFactory>(service)) {
    (void)com::WriteTrees({{progId_, {{L"CLSID", L"", com::GuidText(kFakeServiceClsid)}}}});
    (void)::CoRegisterClassObject(kFakeServiceClsid, factory_.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                  &cookie_);
}

// Revokes only a class object that was registered, then deletes the ProgID's key.
FakeServiceClass::~FakeServiceClass() {
    if (cookie_) ::CoRevokeClassObject(cookie_);
    (void)com::DeleteTrees({{progId_, {}}});
}

}  // namespace controltest
