#pragma once
// A service object for control tests: it answers the service methods a cash-drawer control
// calls by name, records each call, keeps the control's callback IDispatch, and is created
// through a ProgID that only the test registers (its class object lives in the test process).
#include <windows.h>
#include <oaidl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com_ptr.h"

namespace controltest {

class FakeService final : public IDispatch {
public:
    static com_ptr<FakeService> Create();

    long openServiceResult = 0;       // OpenService's pRC
    long openResult = 0;              // GetOpenResult
    std::map<long, long> numbers;     // GetPropertyNumber answers; SetPropertyNumber writes
    std::vector<std::wstring> calls;  // "ClaimDevice(5)", "SetPropertyNumber(3,1)", ...
    com_ptr<IDispatch> callback;      // from OpenService
    ULONG References() const noexcept { return refs_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

private:
    FakeService() = default;
    ~FakeService() = default;
    ULONG refs_ = 1;
};

// HKCR\<progId>\CLSID naming the fake's class, and its class object registered in this
// process, handing out `service`; both gone again with this object.
class FakeServiceFactory;

class FakeServiceClass {
public:
    FakeServiceClass(const std::wstring& progId, FakeService* service);
    ~FakeServiceClass();
    FakeServiceClass(const FakeServiceClass&) = delete;
    FakeServiceClass& operator=(const FakeServiceClass&) = delete;

private:
    std::wstring progId_;
    std::unique_ptr<FakeServiceFactory> factory_;
    DWORD cookie_ = 0;
};

}  // namespace controltest
