#pragma once
// Shared test pieces: a device key in the real registry, the trace lines of level 1, the
// waits a service asked for, and a control object that knows a chosen set of event methods.
#include <windows.h>
#include <oaidl.h>

#include <string>
#include <utility>
#include <vector>

#include "SerialDraw.h"
#include "unique_resource.h"

namespace testsupport {

// HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\CashDrawer\<name>, removed again by the destructor.
// A registry call that fails fails the running test.
class DeviceKey {
public:
    // The key of `name` below the OPOS device class given.
    explicit DeviceKey(std::string name, const std::string& deviceClass = "CashDrawer");
    // A key named base.Suite.Test after the running test: the cases of a fixture run side by
    // side, each its own process, and must never share (or delete) one another's key.
    static DeviceKey ForThisTest(const std::string& base, const std::string& deviceClass = "CashDrawer");
    ~DeviceKey();
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;

    const std::string& Name() const { return name_; }
    void SetDword(const char* value, DWORD data) const;
    void SetText(const char* value, const std::string& data, DWORD type = REG_SZ) const;
    void SetEmptyText(const char* value) const;  // REG_SZ with no data at all
    void Remove(const char* value) const;
    // A complete serial drawer at 9600 8N1 with the default pulse, tracing at level 1.
    void WriteSerialDrawer() const;

private:
    std::string name_;
    std::string path_;
};

// Level-1 trace output, split into lines. Install with &TraceLines::Sink.
struct TraceLines {
    static void WINAPI Sink(LPCSTR text);
    static std::vector<std::string> Take();  // and clear
    static void Clear();
};

// Waits requested through the service's sleeper.
struct Sleeps {
    static void WINAPI Sleep(DWORD ms);
    static std::vector<DWORD> Take();
};

// Tones requested through the service's beeper; each "sounds" for its duration.
struct Tones {
    static BOOL WINAPI Beep(DWORD frequency, DWORD duration);
    static std::vector<std::pair<DWORD, DWORD>> Take();
};

// Trace to TraceLines, waits to Sleeps, tones to Tones; realSleep keeps the device's real waits.
tilbox::ServiceSeams RecordingSeams(bool realSleep = false);

// An IDispatch that lives on the test's stack: no type information, no reference counting.
class StackDispatch : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
};

// An IDispatch answering GetIDsOfNames for the given names only (DISPIDs 1, 2, ...).
class FakeControlObject : public StackDispatch {
public:
    explicit FakeControlObject(std::vector<std::wstring> names) : names_(std::move(names)) {}
    std::vector<std::wstring> asked;  // every name looked up

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    std::vector<std::wstring> names_;
};

// OpenService for the cash drawer deviceName on the service or its COM object; returns its pRC.
template <typename Service>
long OpenCashDrawer(Service& service, const std::wstring& deviceName, IDispatch* controlObject) {
    unique_bstr deviceClass(::SysAllocString(L"CashDrawer"));
    unique_bstr name(::SysAllocString(deviceName.c_str()));
    long rc = -1;
    service.OpenService(deviceClass.get(), name.get(), controlObject, &rc);
    return rc;
}
template <typename Service>
long OpenCashDrawer(Service& service, const std::string& deviceName, IDispatch* controlObject) {
    return OpenCashDrawer(service, std::wstring(deviceName.begin(), deviceName.end()), controlObject);
}

// True when some line equals text.
bool Contains(const std::vector<std::string>& lines, const std::string& text);

}  // namespace testsupport
