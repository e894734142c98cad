/*
 * Fake OPOS cash drawer COM object for the tests. It answers IDispatch through a type library
 * loaded from the test executable, acts as its own connection point container and single
 * connection point, and offers IProvideClassInfo only when its behaviour allows. FakeDrawerClass
 * registers a factory under the generic cash drawer CLSID for its own lifetime, so creating that
 * class in the process yields new FakeDrawer objects, each kept in made_. Invoke resolves a DISPID
 * to its name, records it in calls, and then raises the configured exception or passes the call to
 * Member, which follows OPOS open, claim and enable rules. The Fire methods deliver events by name
 * to every advised sink.
 */
#include "FakeDrawer.h"

#include <olectl.h>

#include "FakeDrawer_h.h"
#include "OposNumbers.h"
#include "narrow_text.h"

using Microsoft::WRL::ComPtr;

namespace vantrel::testing {
namespace {

// Short names for the MIDL-generated identifiers of the dispatch and event interfaces.
const IID& DIID_IFakeDrawer = DIID__IFakeDrawer;
const IID& DIID_IFakeDrawerEvents = DIID__IFakeDrawerEvents;
// Registering the factory under this CLSID is what makes creating the generic drawer class produce
// a FakeDrawer.
const CLSID& CLSID_GenericCashDrawer = CLSID_FakeCashDrawer;  // the generic OPOS cash drawer's

using namespace opos;

// DISPPARAMS holds arguments last-first, so argument i is rgvarg[cArgs - 1 - i]; Claim(250) has
// cArgs 1 and reads rgvarg[0]. A missing or unconvertible argument reads as 0.
long LongArg(DISPPARAMS& params, UINT i) {
    if (i >= params.cArgs) return 0;
    VARIANT value;
    ::VariantInit(&value);
    // A VT_I4 result owns nothing, so it needs no VariantClear.
    if (FAILED(::VariantChangeType(&value, &params.rgvarg[params.cArgs - 1 - i], 0, VT_I4))) return 0;
    return V_I4(&value);
}

std::string TextArg(DISPPARAMS& params, UINT i) {
    if (i >= params.cArgs) return {};
    VARIANT value;
    ::VariantInit(&value);
    // A missing or unconvertible argument gives an empty string; a converted BSTR is freed after
    // narrowing.
    if (FAILED(::VariantChangeType(&value, &params.rgvarg[params.cArgs - 1 - i], 0, VT_BSTR))) return {};
    std::string text = NarrowText(V_BSTR(&value));
    ::VariantClear(&value);
    return text;
}

}  // namespace

// Loads the type library embedded in the running executable and does not register it
// (REGKIND_NONE).
HRESULT LoadFakeDrawerTypeLib(ITypeLib** library) {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return ::LoadTypeLibEx(path, REGKIND_NONE, library);
}

// The type library must load, because members_ and events_ are used unchecked by GetIDsOfNames,
// Invoke and Fire.
FakeDrawer::FakeDrawer(const FakeDrawerBehaviour& behaviour) : behaviour_(behaviour) {
    ComPtr<ITypeLib> library;
    if (SUCCEEDED(LoadFakeDrawerTypeLib(&library))) {
        // members_ serves dispatch lookups, events_ resolves event names in Fire, and coclass_
        // answers GetClassInfo.
        library->GetTypeInfoOfGuid(DIID_IFakeDrawer, &members_);
        library->GetTypeInfoOfGuid(DIID_IFakeDrawerEvents, &events_);
        library->GetTypeInfoOfGuid(CLSID_GenericCashDrawer, &coclass_);
    }
}

// The object deletes itself when its last reference is released.
ULONG FakeDrawer::Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT FakeDrawer::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The dispatch interface, IDispatch and IUnknown all return the same pointer.
    // IProvideClassInfo is refused unless behaviour allows it, which forces clients onto the
    // dispatch type library route.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_IFakeDrawer)
        *object = static_cast<IDispatch*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IProvideClassInfo && behaviour_.provideClassInfo)
        *object = static_cast<IProvideClassInfo*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// Exactly one type info, at index 0.
HRESULT FakeDrawer::GetTypeInfoCount(UINT* count) {
    *count = 1;
    return S_OK;
}

HRESULT FakeDrawer::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (index != 0) return DISP_E_BADINDEX;
    return members_.CopyTo(info);
}

HRESULT FakeDrawer::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    // Naming behaviour_.missingMember alone makes the lookup fail as an unknown name, even when
    // the type library has that member.
    if (count == 1 && NarrowText(names[0], static_cast<int>(wcslen(names[0]))) == behaviour_.missingMember) {
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    return members_->GetIDsOfNames(names, count, ids);
}

HRESULT FakeDrawer::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* info, UINT*) {
    BSTR name = nullptr;
    UINT found = 0;
    // A DISPID the type library cannot name fails before anything is recorded.
    if (FAILED(members_->GetNames(id, &name, 1, &found)) || found == 0) return DISP_E_MEMBERNOTFOUND;
    const std::string member = NarrowText(name);
    ::SysFreeString(name);
    // Every named call is recorded, including one that goes on to raise.
    calls.push_back(member);
    // The raising member fills EXCEPINFO and returns DISP_E_EXCEPTION without running Member, so
    // no state changes.
    if (member == behaviour_.raiseOn) {
        if (info) {
            *info = EXCEPINFO{};
            info->scode = E_FAIL;
            info->bstrSource = WideBstr("FakeDrawer");
            info->bstrDescription = WideBstr(behaviour_.raiseText);
        }
        return DISP_E_EXCEPTION;
    }
    // A null params becomes an empty set, so LongArg and TextArg see no arguments and return their
    // defaults.
    DISPPARAMS none{};
    const long value = Member(member, flags, params ? *params : none, result);
    // When Member left result VT_EMPTY and the call is not a put, Member's return becomes a VT_I4
    // result; Open's result code reaches the caller this way. boolean() sets VT_BOOL, so its 0 is
    // dropped.
    if (result && V_VT(result) == VT_EMPTY && !(flags & DISPATCH_PROPERTYPUT)) {
        V_VT(result) = VT_I4;
        V_I4(result) = value;
    }
    return S_OK;
}

long FakeDrawer::Member(const std::string& name, WORD flags, DISPPARAMS& params, VARIANT* result) {
    // Writes a VARIANT_BOOL result when the caller wants one and returns 0 either way.
    auto boolean = [&](bool value) {
        if (result) {
            V_VT(result) = VT_BOOL;
            V_BOOL(result) = value ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return 0L;
    };
    if (name == "Open") {
        // A second Open fails with OPOS_E_ILLEGAL and leaves the drawer open.
        if (open) return resultCode = OPOS_E_ILLEGAL;
        // Opening succeeds only for a device name listed in behaviour_.devices.
        open = behaviour_.devices.count(TextArg(params, 0)) != 0;
        return resultCode = open ? OPOS_SUCCESS : OPOS_E_NOEXIST;
    }
    if (name == "Claim") {
        // The timeout is recorded before the open check, so a failing Claim also sets
        // lastClaimTimeout.
        lastClaimTimeout = LongArg(params, 0);
        if (!open) return resultCode = OPOS_E_CLOSED;
        claimed = true;
        return resultCode = OPOS_SUCCESS;
    }
    if (name == "Release") {
        if (!open) return resultCode = OPOS_E_CLOSED;
        if (!claimed) return resultCode = OPOS_E_NOTCLAIMED;
        // Releasing also disables the device, as Close does below.
        claimed = enabled = false;
        return resultCode = OPOS_SUCCESS;
    }
    if (name == "Close") {
        if (!open) return resultCode = OPOS_E_CLOSED;
        open = claimed = enabled = false;
        return resultCode = OPOS_SUCCESS;
    }
    if (name == "OpenDrawer") {
        if (!open) return resultCode = OPOS_E_CLOSED;
        if (!claimed) return resultCode = OPOS_E_NOTCLAIMED;
        if (!enabled) return resultCode = OPOS_E_DISABLED;
        return resultCode = OPOS_SUCCESS;
    }
    // The put only sets resultCode. The 0 returned is not delivered, because Invoke skips puts.
    if (name == "DeviceEnabled" && (flags & DISPATCH_PROPERTYPUT)) {
        const bool wanted = LongArg(params, 0) != 0;
        if (!open) resultCode = OPOS_E_CLOSED;
        else if (!claimed) resultCode = OPOS_E_NOTCLAIMED;
        else {
            enabled = wanted;
            resultCode = OPOS_SUCCESS;
        }
        return 0;
    }
    if (name == "DeviceEnabled") return boolean(enabled);
    if (name == "CapStatus") return boolean(behaviour_.capStatus);
    if (name == "DrawerOpened") return boolean(drawerOpened);
    if (name == "ResultCode") return resultCode;
    // State reflects only whether the drawer is open, not whether it is claimed or enabled.
    if (name == "State") return open ? OPOS_S_IDLE : OPOS_S_CLOSED;
    // Any other member, get or put, changes nothing and reads as 0.
    return 0;  // DataEventEnabled, DecodeData
}

void FakeDrawer::Fire(const wchar_t* event, std::vector<VARIANTARG> argsLastFirst) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(event)};
    // An event name unknown to the events type library fires nothing.
    if (FAILED(events_->GetIDsOfNames(names, 1, &id))) return;
    const auto sinks = sinks_;  // a sink may unadvise while it handles the event
    for (const auto& [cookie, sink] : sinks) {
        // Each sink gets DISPPARAMS over the same array, already in the last-first order Invoke
        // expects.
        DISPPARAMS params{argsLastFirst.data(), nullptr, static_cast<UINT>(argsLastFirst.size()), 0};
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }
}

void FakeDrawer::FireStatusUpdate(long data) {
    // Status 1 marks the drawer opened and any other value marks it closed, as DrawerOpened later
    // reports.
    drawerOpened = data == 1;
    VARIANTARG arg;
    V_VT(&arg) = VT_I4;
    V_I4(&arg) = data;
    Fire(L"StatusUpdateEvent", {arg});
}

void FakeDrawer::FireData(long status) {
    VARIANTARG arg;
    V_VT(&arg) = VT_I4;
    V_I4(&arg) = status;
    Fire(L"DataEvent", {arg});
}

long FakeDrawer::FireError(long code, long extended, long locus, long response) {
    VARIANTARG args[4];
    // The response is the last parameter, so it goes first, by reference to the local response; a
    // sink's write lands there and is returned. FireError(114, 201, 3, 12) with the test's handler
    // returns 13.
    V_VT(&args[0]) = VT_BYREF | VT_I4;
    V_I4REF(&args[0]) = &response;
    V_VT(&args[1]) = VT_I4;
    V_I4(&args[1]) = locus;
    V_VT(&args[2]) = VT_I4;
    V_I4(&args[2]) = extended;
    V_VT(&args[3]) = VT_I4;
    V_I4(&args[3]) = code;
    Fire(L"ErrorEvent", {args[0], args[1], args[2], args[3]});
    return response;
}

// Enumeration is not supported; clients must ask for the event interface through
// FindConnectionPoint.
HRESULT FakeDrawer::EnumConnectionPoints(IEnumConnectionPoints**) { return E_NOTIMPL; }

HRESULT FakeDrawer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    // Only the fake events interface has a connection point, and that point is this object.
    if (iid != DIID_IFakeDrawerEvents) return CONNECT_E_NOCONNECTION;
    *point = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT FakeDrawer::GetConnectionInterface(IID* iid) {
    *iid = DIID_IFakeDrawerEvents;
    return S_OK;
}

HRESULT FakeDrawer::GetConnectionPointContainer(IConnectionPointContainer** container) {
    *container = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
}

HRESULT FakeDrawer::Advise(IUnknown* sink, DWORD* cookie) {
    // As an installed control does: the sink must answer for the event interface itself.
    ComPtr<IDispatch> events;
    // A sink that cannot give the events interface is refused with CONNECT_E_CANNOTCONNECT and is
    // not stored.
    if (!sink || FAILED(sink->QueryInterface(DIID_IFakeDrawerEvents, reinterpret_cast<void**>(events.GetAddressOf()))))
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks_[*cookie] = events;
    return S_OK;
}

// An unknown or already removed cookie gives CONNECT_E_NOCONNECTION.
HRESULT FakeDrawer::Unadvise(DWORD cookie) { return sinks_.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION; }

HRESULT FakeDrawer::EnumConnections(IEnumConnections**) { return E_NOTIMPL; }

HRESULT FakeDrawer::GetClassInfo(ITypeInfo** info) { return coclass_.CopyTo(info); }

// ---- Class registration ----------------------------------------------------------------

class FakeDrawerClass::Factory final : public IClassFactory {
public:
    // The factory starts with one reference, which FakeDrawerClass adopts through Attach.
    explicit Factory(FakeDrawerClass& owner) : owner_(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // Clears the out pointer and returns E_NOINTERFACE for any other interface.
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return *object = nullptr, E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        ComPtr<FakeDrawer> drawer;
        // The new drawer shares the owner's behaviour. It is kept in made_ only when
        // QueryInterface succeeds; otherwise the ComPtr releases it.
        drawer.Attach(new FakeDrawer(owner_.behaviour_));
        const HRESULT hr = drawer->QueryInterface(iid, object);
        if (SUCCEEDED(hr)) owner_.made_.push_back(drawer);
        return hr;
    }
    // Locking is ignored; the registration's lifetime is set by FakeDrawerClass alone.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    // The private destructor makes Release the only way to delete the factory.
    ~Factory() = default;
    FakeDrawerClass& owner_;
    ULONG refs_ = 1;
};

FakeDrawerClass::FakeDrawerClass(FakeDrawerBehaviour behaviour) : behaviour_(std::move(behaviour)) {
    factory_.Attach(new Factory(*this));
    // REGCLS_MULTIPLEUSE lets every creation in the process use this factory, and each creation
    // makes a new FakeDrawer. The HRESULT is kept for Registered and the destructor.
    registered_ = ::CoRegisterClassObject(CLSID_GenericCashDrawer, factory_.Get(), CLSCTX_INPROC_SERVER,
                                          REGCLS_MULTIPLEUSE, &cookie_);
}

FakeDrawerClass::~FakeDrawerClass() {
    // Revokes only a registration that succeeded, using its cookie.
    if (SUCCEEDED(registered_)) ::CoRevokeClassObject(cookie_);
}

}  // namespace vantrel::testing
