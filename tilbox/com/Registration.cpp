/*
 * Registers and unregisters the in-process server from two tables of HKEY_CLASSES_ROOT entries,
 * AppID entries and class entries, plus the type library loaded from the module itself.
 * RegisterServer writes the AppID table, deletes and rewrites the class key tree, then registers
 * the type library. UnregisterServer deletes each table's owned key trees and the type library,
 * leaving the shared AppID and CLSID parents. Both run under the system default locale and turn
 * any C++ exception into E_OUTOFMEMORY.
 */
#include "Registration.h"

#include <oleauto.h>
#include <wrl/client.h>

#include <cstring>
#include <string>
#include <vector>

#include "ComModule.h"
#include "ModuleLock.h"
#include "Tilbox_h.h"
#include "unique_resource.h"

namespace tilbox::com {
namespace {

constexpr char kClsid[] = "{A1F6E84D-0CA4-48F8-97D6-AC45CBD46BA2}";
constexpr char kAppId[] = "{08A17C7C-5DFF-4613-A9D0-D78A8EECF000}";
constexpr char kLibId[] = "{BD1390DE-8A7F-4E6D-B546-30A121079485}";
constexpr char kModulePath[] = "<module path>";  // stands for the DLL's full path

struct RegistryEntry {
    std::string key;        // below HKEY_CLASSES_ROOT
    const char* valueName;  // nullptr: the default value; "" with data nullptr: key only
    const char* data;
};

// The CLSID subkey serves both as a key in the class table and as the tree RegisterServer deletes
// before rewriting.
const std::string kClassKey = std::string("CLSID\\") + kClsid;

// AppID entries, then class entries, in the order they are written.
const std::vector<RegistryEntry>& AppIdEntries() {
    static const std::vector<RegistryEntry> entries = {
        {std::string("AppID\\") + kAppId, nullptr, "Tilbox"},
        {"AppID\\Tilbox.DLL", "AppID", kAppId},
    };
    return entries;
}

const std::vector<RegistryEntry>& ClassEntries() {
    // Removal groups these thirteen entries into three owned roots, the two ProgID keys and the
    // CLSID key, each deleted once.
    static const std::vector<RegistryEntry> entries = {
        {"ROVOZ.Tilbox.1", nullptr, "SerialDraw Class"},
        {"ROVOZ.Tilbox.1\\CLSID", nullptr, kClsid},
        {"ROVOZ.Tilbox", nullptr, "SerialDraw Class"},
        {"ROVOZ.Tilbox\\CLSID", nullptr, kClsid},
        {"ROVOZ.Tilbox\\CurVer", nullptr, "ROVOZ.Tilbox.1"},
        {kClassKey, nullptr, "SerialDraw Class"},
        {kClassKey + "\\ProgID", nullptr, "ROVOZ.Tilbox.1"},
        {kClassKey + "\\VersionIndependentProgID", nullptr, "ROVOZ.Tilbox"},
        {kClassKey + "\\Programmable", "", nullptr},
        {kClassKey + "\\InprocServer32", nullptr, kModulePath},
        {kClassKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {kClassKey, "AppID", kAppId},
        {kClassKey + "\\TypeLib", nullptr, kLibId},
    };
    return entries;
}

// The key an entry belongs to as a whole: its first component, or its first two below the
// shared parents "AppID" and "CLSID", which are never removed.
std::string OwnedRoot(const std::string& key) {
    // For a CLSID key plus a subkey the result stops at the second backslash, which is exactly
    // kClassKey; with no second backslash, substr up to npos returns the whole key, so
    // "AppID\\Tilbox.DLL" is its own root.
    const size_t first = key.find('\\');
    const std::string head = key.substr(0, first);
    if ((head == "AppID" || head == "CLSID") && first != std::string::npos) {
        const size_t second = key.find('\\', first + 1);
        return key.substr(0, second);
    }
    return head;
}

HRESULT WriteEntries(const std::vector<RegistryEntry>& entries) {
    // The module path is fetched once, before the loop, and used only by the entry marked with
    // kModulePath.
    const std::wstring modulePath = ::com::ModulePath();
    for (const RegistryEntry& entry : entries) {
        unique_hkey key;
        // RegCreateKeyExA opens the key if it exists and creates it otherwise, so a key-only entry
        // still gets its key.
        LONG error = ::RegCreateKeyExA(HKEY_CLASSES_ROOT, entry.key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                       key.put(), nullptr);
        // The first failure stops the walk; entries already written stay in the registry.
        if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
        if (!entry.data) continue;
        // The comparison is of pointers, not text, so only the table rows that use the kModulePath
        // constant take this branch.
        if (entry.data == kModulePath) {
            // A path is written wide: it may hold characters outside the ANSI code page.
            error = ::RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(modulePath.c_str()),
                                     static_cast<DWORD>((modulePath.size() + 1) * sizeof(wchar_t)));
        } else {
            // The byte count includes the terminator; "Apartment" is 9 characters, so 10 bytes are
            // written.
            error = ::RegSetValueExA(key.get(), entry.valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.data),
                                     static_cast<DWORD>(strlen(entry.data) + 1));
        }
        if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
    }
    return S_OK;
}

HRESULT RemoveEntries(const std::vector<RegistryEntry>& entries) {
    HRESULT result = S_OK;
    // Roots already deleted; several entries share one root, and deleting it again would only
    // repeat the work.
    std::vector<std::string> removed;
    for (const RegistryEntry& entry : entries) {
        const std::string root = OwnedRoot(entry.key);
        bool seen = false;
        for (const std::string& done : removed) seen = seen || done == root;
        if (seen) continue;
        removed.push_back(root);
        const LONG error = ::RegDeleteTreeA(HKEY_CLASSES_ROOT, root.c_str());
        // A key that is already missing counts as removed; the first real failure is kept, but the
        // remaining roots are still deleted.
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && SUCCEEDED(result))
            result = HRESULT_FROM_WIN32(error);
    }
    return result;
}

// The system kind matches the pointer width of this build, so unregistration removes the entry
// that RegisterTypeLib made for it.
SYSKIND TypeLibKind() { return sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32; }

HRESULT RegisterTypeLibrary() {
    const std::wstring path = ::com::ModulePath();
    // An empty path is reported with the thread's last error.
    if (path.empty()) return HRESULT_FROM_WIN32(::GetLastError());
    Microsoft::WRL::ComPtr<ITypeLib> library;
    // REGKIND_NONE loads the library without registering it, so the RegisterTypeLib call below can
    // register it with the help directory.
    const HRESULT hr = ::LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library);
    if (FAILED(hr)) return hr;
    // The help directory is the path up to its last backslash; with no backslash, npos makes
    // substr return the whole path.
    std::wstring directory = path.substr(0, path.find_last_of(L'\\'));
    return ::RegisterTypeLib(library.Get(), const_cast<LPOLESTR>(path.c_str()), directory.data());
}

HRESULT UnregisterTypeLibrary() {
    // Already gone counts as removed.
    unique_hkey registered;
    // When no TypeLib key exists for the library id, the library counts as already unregistered
    // and nothing else is tried.
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, (std::string("TypeLib\\") + kLibId).c_str(), 0, KEY_READ,
                        registered.put()) != ERROR_SUCCESS)
        return S_OK;
    return ::UnRegisterTypeLib(LIBID_TilboxLib, 1, 0, MAKELCID(0x409, SORT_DEFAULT), TypeLibKind());
}

// Registration runs under the system default locale, as the type library expects.
class SystemLocaleScope {
public:
    // The saved locale is restored by the destructor, so every early return and exception leaves
    // the thread as it was.
    SystemLocaleScope() noexcept : saved_(::GetThreadLocale()) { ::SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    ~SystemLocaleScope() { ::SetThreadLocale(saved_); }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

private:
    LCID saved_;
};

}  // namespace

HRESULT RegisterServer() noexcept {
    try {
        SystemLocaleScope locale;
        HRESULT hr = WriteEntries(AppIdEntries());
        if (FAILED(hr)) return hr;
        // The class key is rebuilt, so no stale subkey of an older registration survives.
        const LONG error = ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kClassKey.c_str());
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(error);
        hr = WriteEntries(ClassEntries());
        if (FAILED(hr)) return hr;
        return RegisterTypeLibrary();
    } catch (...) {
        // Building the entry strings and vectors can throw, and no exception may leave a noexcept
        // export.
        return E_OUTOFMEMORY;
    }
}

HRESULT UnregisterServer() noexcept {
    try {
        SystemLocaleScope locale;
        // The class entries go before the AppID entries, the reverse of the order they are written
        // in.
        HRESULT hr = RemoveEntries(ClassEntries());
        if (FAILED(hr)) return hr;
        hr = UnregisterTypeLibrary();
        if (FAILED(hr)) return hr;
        return RemoveEntries(AppIdEntries());
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace tilbox::com
