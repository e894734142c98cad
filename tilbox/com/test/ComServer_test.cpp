// Tilbox.dll as COM sees it: registration, the class factory, aggregation, late binding.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "Tilbox_h.h"
#include "unique_resource.h"

using testsupport::DeviceKey;
using testsupport::FakeControlObject;

namespace {

// Keys under HKEY_CLASSES_ROOT that registration must write and unregistration must remove. The
// GUIDs are compared as text, so their braces and letter case must match what the server writes.
constexpr char kClsidKey[] = "CLSID\\{A1F6E84D-0CA4-48F8-97D6-AC45CBD46BA2}";
constexpr char kAppIdKey[] = "AppID\\{08A17C7C-5DFF-4613-A9D0-D78A8EECF000}";
constexpr char kTypeLibKey[] = "TypeLib\\{BD1390DE-8A7F-4E6D-B546-30A121079485}";

// A minimal owner that releases through IUnknown when it leaves scope. put() hands out the raw
// slot, so it must be empty when passed, or the held reference is overwritten without a release.
template <typename T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr() { if (p) static_cast<IUnknown*>(p)->Release(); }
    T** put() { return &p; }
    T* operator->() const { return p; }
};

// Reads a default or named REG_SZ value, or returns "<missing>" for any failure, so a missing
// value shows up in the failure message next to the expected text. The size leaves the last zeroed
// byte outside the read.
std::string ClassesValue(const std::string& key, const char* name = nullptr) {
    char data[1024] = {};
    DWORD size = sizeof(data) - 1;
    if (::RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return "<missing>";
    return data;
}

// True when the key opens for reading.
bool ClassesKeyExists(const std::string& key) {
    unique_hkey handle;
    return ::RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, handle.put()) == ERROR_SUCCESS;
}

// The DLL itself, for the exports COM does not show.
class TilboxModule {
public:
    // Loads the DLL into this process, or adds a reference if COM already loaded it, so its
    // exports can be called directly. The destructor gives that reference back.
    TilboxModule() : module_(::LoadLibraryA("Tilbox.dll")) {}
    ~TilboxModule() { if (module_) ::FreeLibrary(module_); }
    HMODULE get() const { return module_; }
    HRESULT Call(const char* name) const {
        // A missing export gives E_NOTIMPL, so the test reports a wrong HRESULT instead of calling
        // through null.
        auto function = reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(::GetProcAddress(module_, name)));
        return function ? function() : E_NOTIMPL;
    }
    HRESULT GetClassObject(REFCLSID clsid, IClassFactory** factory) const {
        auto function = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(
            reinterpret_cast<void*>(::GetProcAddress(module_, "DllGetClassObject")));
        return function(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory));
    }

private:
    HMODULE module_;
};

class ComServerTest : public ::testing::Test {
protected:
    // Each test runs in a single-threaded apartment, matching the ThreadingModel "Apartment" that
    // registration writes.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { ::CoUninitialize(); }
};

TEST_F(ComServerTest, RegistrationWritesTheClassAppIdAndTypeLibrary) {
    struct Value { std::string key; const char* name; std::string expected; };
    const std::string clsid = kClsidKey;
    const Value values[] = {
        {"ROVOZ.Tilbox.1", nullptr, "SerialDraw Class"},
        {"ROVOZ.Tilbox.1\\CLSID", nullptr, "{A1F6E84D-0CA4-48F8-97D6-AC45CBD46BA2}"},
        {"ROVOZ.Tilbox", nullptr, "SerialDraw Class"},
        {"ROVOZ.Tilbox\\CLSID", nullptr, "{A1F6E84D-0CA4-48F8-97D6-AC45CBD46BA2}"},
        {"ROVOZ.Tilbox\\CurVer", nullptr, "ROVOZ.Tilbox.1"},
        {clsid, nullptr, "SerialDraw Class"},
        {clsid, "AppID", "{08A17C7C-5DFF-4613-A9D0-D78A8EECF000}"},
        {clsid + "\\ProgID", nullptr, "ROVOZ.Tilbox.1"},
        {clsid + "\\VersionIndependentProgID", nullptr, "ROVOZ.Tilbox"},
        {clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {clsid + "\\TypeLib", nullptr, "{BD1390DE-8A7F-4E6D-B546-30A121079485}"},
        {kAppIdKey, nullptr, "Tilbox"},
        {"AppID\\Tilbox.DLL", "AppID", "{08A17C7C-5DFF-4613-A9D0-D78A8EECF000}"},
        {std::string(kTypeLibKey) + "\\1.0", nullptr, "Tilbox 1.0 Type Library"},
    };
    // Each mismatch names its key and value name, and EXPECT does not stop at a failure, so one
    // run lists every wrong entry.
    for (const Value& value : values)
        EXPECT_EQ(ClassesValue(value.key, value.name), value.expected) << value.key << " " << (value.name ? value.name : "");
    EXPECT_TRUE(ClassesKeyExists(clsid + "\\Programmable"));
    const std::string server = ClassesValue(clsid + "\\InprocServer32");
    EXPECT_NE(server.find("Tilbox.dll"), std::string::npos) << server;
    // The InprocServer32 default value must name the DLL and hold no quote character.
    EXPECT_EQ(server.find('"'), std::string::npos) << "the path is unquoted";
}

TEST_F(ComServerTest, RegisteringTwiceRebuildsAndUnregisteringRemovesEverything) {
    TilboxModule module;
    ASSERT_NE(module.get(), nullptr);
    {
        // A stray subkey is planted under the class key. After two registrations it must be gone,
        // which shows registration replaces the whole class key rather than adding to it. The
        // handle is scoped so it closes first.
        unique_hkey stale;
        ::RegCreateKeyExA(HKEY_CLASSES_ROOT, (std::string(kClsidKey) + "\\Stale").c_str(), 0, nullptr, 0,
                          KEY_WRITE, nullptr, stale.put(), nullptr);
    }
    EXPECT_EQ(module.Call("DllRegisterServer"), S_OK);
    EXPECT_EQ(module.Call("DllRegisterServer"), S_OK);
    EXPECT_FALSE(ClassesKeyExists(std::string(kClsidKey) + "\\Stale")) << "the class key is rebuilt";
    EXPECT_EQ(ClassesValue(std::string(kClsidKey) + "\\ProgID"), "ROVOZ.Tilbox.1");

    EXPECT_EQ(module.Call("DllUnregisterServer"), S_OK);
    // Every key the server owns is gone, including its interface key. The shared parents AppID and
    // CLSID must survive.
    for (const char* key : {kClsidKey, "ROVOZ.Tilbox", "ROVOZ.Tilbox.1", kAppIdKey, "AppID\\Tilbox.DLL", kTypeLibKey,
                            "Interface\\{389892E6-50DB-4F28-9208-06AF85308CCF}"})
        EXPECT_FALSE(ClassesKeyExists(key)) << key;
    EXPECT_TRUE(ClassesKeyExists("AppID"));
    EXPECT_TRUE(ClassesKeyExists("CLSID"));
    // With nothing left to remove, unregistering still reports S_OK.
    EXPECT_EQ(module.Call("DllUnregisterServer"), S_OK) << "unregistering twice";

    EXPECT_EQ(module.Call("DllRegisterServer"), S_OK);  // leave it registered for the others
}

TEST_F(ComServerTest, BothProgIdsCreateTheClass) {
    // The versioned and the version-independent ProgID must both resolve to CLSID_SerialDraw. A
    // fresh object, before any OpenService, reports an open result of -1.
    for (const wchar_t* progId : {L"ROVOZ.Tilbox", L"ROVOZ.Tilbox.1"}) {
        CLSID clsid{};
        ASSERT_EQ(::CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_TRUE(clsid == CLSID_SerialDraw);
        ComPtr<ISerialDraw> drawer;
        ASSERT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISerialDraw,
                                     reinterpret_cast<void**>(drawer.put())), S_OK);
        LONG openResult = 0;
        EXPECT_EQ(drawer->GetOpenResult(&openResult), S_OK);
        EXPECT_EQ(openResult, -1);
    }
}

TEST_F(ComServerTest, AnswersOnlyItsThreeInterfaces) {
    ComPtr<IUnknown> object;
    ASSERT_EQ(::CoCreateInstance(CLSID_SerialDraw, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                 reinterpret_cast<void**>(object.put())), S_OK);
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_ISerialDraw}) {
        IUnknown* answer = nullptr;
        EXPECT_EQ(object->QueryInterface(*iid, reinterpret_cast<void**>(&answer)), S_OK);
        if (answer) answer->Release();
    }
    for (const IID* iid : {&IID_IClassFactory, &IID_IPersist, &IID_IConnectionPointContainer, &IID_IProvideClassInfo}) {
        // The output is preset to a non-null value, so the test sees that each refused
        // QueryInterface writes null into it.
        IUnknown* answer = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(object->QueryInterface(*iid, reinterpret_cast<void**>(&answer)), E_NOINTERFACE);
        EXPECT_EQ(answer, nullptr);
    }
}

// An outer object that only counts the references its inner part forwards to it.
class CountingOuter : public IUnknown {
public:
    // Starts at 1 for the test's own reference. The object lives on the stack, so Release only
    // counts and never deletes.
    LONG refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

TEST_F(ComServerTest, FactoryRulesAndAggregation) {
    TilboxModule module;
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(module.GetClassObject(CLSID_SerialDraw, factory.put()), S_OK);
    // A null output pointer is refused with E_POINTER.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISerialDraw, nullptr), E_POINTER);

    CountingOuter outer;
    void* answer = reinterpret_cast<void*>(1);
    // While aggregated, only IID_IUnknown may be requested. Any other IID gives
    // CLASS_E_NOAGGREGATION and nulls the output.
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, &answer), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(answer, nullptr);

    IUnknown* inner = nullptr;
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    ISerialDraw* drawer = nullptr;
    // The inner object's ISerialDraw AddRefs the outer object, so refs goes from 1 to 2. Releasing
    // that interface brings it back to 1, and the inner IUnknown's own count then falls to 0.
    ASSERT_EQ(inner->QueryInterface(IID_ISerialDraw, reinterpret_cast<void**>(&drawer)), S_OK);
    EXPECT_EQ(outer.refs, 2) << "the inner object's interfaces count on the outer object";
    LONG openResult = 0;
    EXPECT_EQ(drawer->GetOpenResult(&openResult), S_OK);
    EXPECT_EQ(openResult, -1);
    static_cast<IUnknown*>(drawer)->Release();
    EXPECT_EQ(outer.refs, 1);
    EXPECT_EQ(inner->Release(), 0u);

    IClassFactory* other = reinterpret_cast<IClassFactory*>(1);
    // An interface ID passed as the class ID is not a class this server makes, and the output is
    // nulled.
    EXPECT_EQ(module.GetClassObject(IID_ISerialDraw, &other), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
}

// DllCanUnloadNow is traced through these states: none held gives S_OK, a held factory gives
// S_FALSE, a live object gives S_FALSE, a server lock alone gives S_FALSE, and after unlocking it
// gives S_OK again.
TEST_F(ComServerTest, CanUnloadOnlyWithNoObjectAndNoLock) {
    TilboxModule module;
    ASSERT_EQ(module.Call("DllCanUnloadNow"), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(module.GetClassObject(CLSID_SerialDraw, &factory), S_OK);
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_FALSE) << "factory held outside the module";
    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_FALSE) << "object alive";
    object->Release();
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_FALSE) << "server locked";
    // A new factory reference is fetched because the first was released. The test expects the
    // unlock through it to undo the earlier lock.
    ASSERT_EQ(module.GetClassObject(CLSID_SerialDraw, &factory), S_OK);
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_OK);
}

// A method name with the DISPID the type library gives it.
struct NamedDispId {
    const wchar_t* name;
    DISPID id;
};

TEST_F(ComServerTest, LateBoundNamesHaveTheirDispIdsInAnyCase) {
    ComPtr<IDispatch> drawer;
    ASSERT_EQ(::CoCreateInstance(CLSID_SerialDraw, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                 reinterpret_cast<void**>(drawer.put())), S_OK);
    UINT count = 0;
    EXPECT_EQ(drawer->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    const NamedDispId names[] = {
        {L"CheckHealth", 1}, {L"ClaimDevice", 2}, {L"Claim", 3}, {L"CloseService", 6}, {L"Close", 7},
        {L"COFreezeEvents", 8}, {L"DirectIO", 9}, {L"GetOpenResult", 10}, {L"OpenService", 11},
        {L"ReleaseDevice", 12}, {L"Release", 13}, {L"GetPropertyNumber", 14}, {L"GetPropertyString", 15},
        {L"SetPropertyNumber", 16}, {L"SetPropertyString", 17}, {L"ResetStatistics", 18},
        {L"RetrieveStatistics", 19}, {L"UpdateStatistics", 20}, {L"CompareFirmwareVersion", 21},
        {L"UpdateFirmware", 22}, {L"OpenDrawer", 24}, {L"WaitForDrawerClose", 25}};
    // Each name is tried as written, in lower case and in upper case, and all three must give the
    // same DISPID. This relies on ITypeInfo matching names without regard to case.
    for (const NamedDispId& entry : names) {
        std::wstring lower(entry.name), upper(entry.name);
        for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
        for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
        for (std::wstring name : {std::wstring(entry.name), lower, upper}) {
            DISPID id = -99;
            LPOLESTR text = name.data();
            EXPECT_EQ(drawer->GetIDsOfNames(IID_NULL, &text, 1, LOCALE_USER_DEFAULT, &id), S_OK) << name;
            EXPECT_EQ(id, entry.id) << name;
        }
    }
    DISPID id = 0;
    std::wstring unknown = L"Kick";
    LPOLESTR text = unknown.data();
    // A name absent from the type library gives DISP_E_UNKNOWNNAME.
    EXPECT_EQ(drawer->GetIDsOfNames(IID_NULL, &text, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
}

// Invokes a method by DISPID with the given arguments (in order) and returns its long result.
LONG CallByDispId(IDispatch* object, DISPID id, std::vector<VARIANT> arguments) {
    // IDispatch takes positional arguments last to first, so {a, b, c} is passed as {c, b, a}. The
    // VARIANTs are shallow copies that share the caller's BSTRs and interfaces, and they are never
    // cleared here.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    VARIANT result;
    ::VariantInit(&result);
    const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                                      nullptr);
    EXPECT_EQ(hr, S_OK) << "DISPID " << id << std::hex << " hr 0x" << hr;
    // Each method called this way must return a long. A VT_I4 result owns nothing, so it needs no
    // VariantClear.
    EXPECT_EQ(result.vt, VT_I4);
    return result.lVal;
}

// A VT_I4 argument owns nothing, so the caller has nothing to clear.
VARIANT Long(LONG value) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

TEST_F(ComServerTest, OldNamesByDispIdActLikeTheFullNames) {
    // PortFlag 7 is none of the three families, so ReadPortConfig reads no port values and
    // OpenService can succeed with no port configured.
    DeviceKey key("ComServerNoPort");
    key.SetDword("PortFlag", 7);
    FakeControlObject controlObject({L"SODirectIO", L"SOStatusUpdate"});
    ComPtr<IDispatch> drawer;
    ASSERT_EQ(::CoCreateInstance(CLSID_SerialDraw, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                 reinterpret_cast<void**>(drawer.put())), S_OK);
    unique_bstr deviceClass(::SysAllocString(L"CashDrawer"));
    unique_bstr deviceName(::SysAllocString(L"ComServerNoPort"));
    // The BSTRs stay owned by unique_bstr and the VARIANTs only borrow them, so these VARIANTs
    // must not be cleared.
    VARIANT open[3];
    for (VARIANT& v : open) ::VariantInit(&v);
    open[0].vt = VT_BSTR; open[0].bstrVal = deviceClass.get();
    open[1].vt = VT_BSTR; open[1].bstrVal = deviceName.get();
    open[2].vt = VT_DISPATCH; open[2].pdispVal = &controlObject;
    // DISPID 11 is OpenService, and a result of 0 is what the test requires before going on.
    ASSERT_EQ(CallByDispId(drawer.p, 11, {open[0], open[1], open[2]}), 0);

    // DISPIDs 3 and 2 must act alike: a time-out of -2 gives 106 from both, and 0 claims.
    EXPECT_EQ(CallByDispId(drawer.p, 3, {Long(-2)}), 106);  // Claim as ClaimDevice
    EXPECT_EQ(CallByDispId(drawer.p, 2, {Long(-2)}), 106);
    EXPECT_EQ(CallByDispId(drawer.p, 3, {Long(0)}), 0);
    ComPtr<ISerialDraw> vtable;
    ASSERT_EQ(drawer->QueryInterface(IID_ISerialDraw, reinterpret_cast<void**>(vtable.put())), S_OK);
    LONG claimed = 0;
    // The test reads property number 1 through the vtable as the claimed flag: 1 after the claim,
    // and 0 after either DISPID 13 or 12.
    vtable->GetPropertyNumber(1, &claimed);
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(CallByDispId(drawer.p, 13, {}), 0);  // Release: the OPOS one, not the reference count
    vtable->GetPropertyNumber(1, &claimed);
    EXPECT_EQ(claimed, 0);
    EXPECT_EQ(CallByDispId(drawer.p, 2, {Long(0)}), 0);
    EXPECT_EQ(CallByDispId(drawer.p, 12, {}), 0);
    vtable->GetPropertyNumber(1, &claimed);
    EXPECT_EQ(claimed, 0);
    // Close (DISPID 7), then CloseService (DISPID 6).
    EXPECT_EQ(CallByDispId(drawer.p, 7, {}), 0);
    EXPECT_EQ(CallByDispId(drawer.p, 6, {}), 0);
}

TEST_F(ComServerTest, TwoObjectsShareTheWindowClassAndPortLock) {
    TilboxModule module;
    WNDCLASSA info;
    DeviceKey key("ComServerTwo");
    key.SetDword("PortFlag", 7);
    FakeControlObject controlObject({L"SODirectIO", L"SOStatusUpdate"});
    ISerialDraw* first = nullptr;
    ISerialDraw* second = nullptr;
    ASSERT_EQ(::CoCreateInstance(CLSID_SerialDraw, nullptr, CLSCTX_INPROC_SERVER, IID_ISerialDraw,
                                 reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(::CoCreateInstance(CLSID_SerialDraw, nullptr, CLSCTX_INPROC_SERVER, IID_ISerialDraw,
                                 reinterpret_cast<void**>(&second)), S_OK);
    // The window class is registered by the module while any object exists. It survives the
    // release of the first object and is gone after the last.
    EXPECT_TRUE(::GetClassInfoA(module.get(), "ZEL_CashDrawer_Tilbox", &info));
    static_cast<IUnknown*>(first)->Release();
    EXPECT_TRUE(::GetClassInfoA(module.get(), "ZEL_CashDrawer_Tilbox", &info)) << "the survivor still needs it";

    ASSERT_EQ(testsupport::OpenCashDrawer(*second, "ComServerTwo", &controlObject), 0);
    LONG rc = -1;
    EXPECT_EQ(second->SetPropertyNumber(3, 1), S_OK);
    second->OpenDrawer(&rc);  // takes PortLock
    EXPECT_EQ(rc, 0);
    second->CloseService(&rc);
    static_cast<IUnknown*>(second)->Release();
    EXPECT_FALSE(::GetClassInfoA(module.get(), "ZEL_CashDrawer_Tilbox", &info)) << "unregistered with the last";
}

TEST_F(ComServerTest, CarriesItsTypeLibraryAndVersion) {
    TilboxModule module;
    wchar_t path[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(module.get(), path, MAX_PATH), 0u);
    ComPtr<ITypeLib> library;
    // REGKIND_NONE loads the type library embedded in the DLL without registering it, so this
    // checks the file's resource, not the registry.
    ASSERT_EQ(::LoadTypeLibEx(path, REGKIND_NONE, library.put()), S_OK);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_TRUE(attributes->guid == LIBID_TilboxLib);
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    EXPECT_EQ(attributes->lcid, 0x409u);
    library->ReleaseTLibAttr(attributes);

    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    for (const wchar_t* name : {L"\\StringFileInfo\\040904B0\\InternalName", L"\\StringFileInfo\\040904B0\\OriginalFilename"}) {
        wchar_t* text = nullptr;
        ASSERT_TRUE(::VerQueryValueW(data.data(), name, reinterpret_cast<void**>(&text), &length));
        // Both version strings must name the DLL exactly as it is loaded by name above.
        EXPECT_STREQ(text, L"Tilbox.dll");
    }
}

}  // namespace
