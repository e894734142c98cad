#pragma once
// A cash-drawer control object living in the test process, registered for the class
// identifier of the generic OPOS cash drawer (CoRegisterClassObject), so the form's real
// CoCreateInstance finds it. Its type library (embedded in the test binary) gives the members
// DISPIDs of its own; the tester must reach them by name. It behaves like an OPOS control for
// the life cycle and lets a test raise events, refuse members and raise exceptions.
#include <windows.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantrel::testing {

struct FakeDrawerBehaviour {
    std::set<std::string> devices{"Drawer1"};  // names Open accepts
    bool capStatus = true;
    bool provideClassInfo = true;  // else the tester must find the events through the type library
    std::string raiseOn;           // a member whose call raises an exception ...
    std::string raiseText;         // ... with this description
    std::string missingMember;     // a member this control does not have
};

class FakeDrawer final : public IDispatch, public IConnectionPointContainer, public IConnectionPoint,
                         public IProvideClassInfo {
public:
    explicit FakeDrawer(const FakeDrawerBehaviour& behaviour);

    // What the tester did and the device's state.
    std::vector<std::string> calls;  // member names in call order
    long lastClaimTimeout = 0;
    bool open = false, claimed = false, enabled = false, drawerOpened = false;
    long resultCode = 101;  // OPOS_E_CLOSED

    FakeDrawerBehaviour& Behaviour() { return behaviour_; }
    size_t SinkCount() const { return sinks_.size(); }
    // Raises the event to every advised sink, as the control's thread would.
    void FireStatusUpdate(long data);
    void FireData(long status);
    // The response after every sink had its say.
    long FireError(long resultCode, long extended, long locus, long response);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT* argError) override;
    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
    // IConnectionPoint
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;
    // IProvideClassInfo
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;

private:
    ~FakeDrawer() = default;
    long Member(const std::string& name, WORD flags, DISPPARAMS& params, VARIANT* result);
    void Fire(const wchar_t* event, std::vector<VARIANTARG> argsLastFirst);

    ULONG refs_ = 1;
    FakeDrawerBehaviour behaviour_;
    Microsoft::WRL::ComPtr<ITypeInfo> members_, events_, coclass_;
    std::map<DWORD, Microsoft::WRL::ComPtr<IDispatch>> sinks_;
    DWORD nextCookie_ = 1;
};

// Registers the fake for the generic cash drawer's class identifier in this process while it
// lives; every object it makes is kept for the test to look at.
class FakeDrawerClass {
public:
    explicit FakeDrawerClass(FakeDrawerBehaviour behaviour = {});
    ~FakeDrawerClass();
    FakeDrawerClass(const FakeDrawerClass&) = delete;
    FakeDrawerClass& operator=(const FakeDrawerClass&) = delete;

    FakeDrawerBehaviour& Behaviour() { return behaviour_; }
    // The last object made, null before the first.
    FakeDrawer* Last() const { return made_.empty() ? nullptr : made_.back().Get(); }
    HRESULT Registered() const { return registered_; }

private:
    class Factory;
    FakeDrawerBehaviour behaviour_;
    std::vector<Microsoft::WRL::ComPtr<FakeDrawer>> made_;
    Microsoft::WRL::ComPtr<IClassFactory> factory_;
    DWORD cookie_ = 0;
    HRESULT registered_ = E_FAIL;
};

// The fake's type library, loaded from this test binary.
HRESULT LoadFakeDrawerTypeLib(ITypeLib** library);

}  // namespace vantrel::testing
