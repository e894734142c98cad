/*
 * Writes and deletes registry trees below HKEY_CLASSES_ROOT, and registers or removes a type
 * library embedded in the module. WriteTrees deletes each tree before writing its values, so a
 * tree ends up holding what its table lists, and the DLL path stands in wherever a value's data is
 * kModulePath. DeleteTrees deletes the same roots and keeps going past failures.
 */
#include "RegistryTrees.h"

#include <oleauto.h>

#include "ModuleLock.h"
#include "unique_resource.h"

namespace com {

// Compared by content, not by address: any data string equal to this text is replaced by the DLL
// path.
const wchar_t kModulePath[] = L"<module path>";

namespace {

HRESULT WriteValue(const std::wstring& root, const RegistryValue& value, const std::wstring& modulePath) {
    const std::wstring path = value.subkey.empty() ? root : root + L"\\" + value.subkey;
    unique_hkey key;
    // RegCreateKeyExW also creates any missing keys between the root and the subkey, and opens a
    // key that already exists.
    LONG error = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(),
                                   nullptr);
    if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
    if (value.keyOnly) return S_OK;
    const std::wstring& data = value.data == kModulePath ? modulePath : value.data;
    // A null name writes the default value. The byte count includes the closing null, so "abc"
    // takes (3 + 1) * 2 = 8 bytes.
    error = ::RegSetValueExW(key.get(), value.name.empty() ? nullptr : value.name.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    return HRESULT_FROM_WIN32(error);
}

HRESULT DeleteTree(const std::wstring& root) {
    const LONG error = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, root.c_str());
    // A root that is already gone counts as deleted.
    return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(error);
}

}  // namespace

HRESULT WriteTrees(const std::vector<RegistryTree>& trees) noexcept {
    try {
        const std::wstring modulePath = ModulePath();
        // An empty path means the lookup failed, and the error it left becomes the result.
        if (modulePath.empty()) return HRESULT_FROM_WIN32(::GetLastError());
        for (const RegistryTree& tree : trees) {
            // Rebuilt whole, so no stale subkey of an older registration survives.
            HRESULT hr = DeleteTree(tree.root);
            // The first failure stops the walk, and trees already written stay in place.
            if (FAILED(hr)) return hr;
            for (const RegistryValue& value : tree.values) {
                hr = WriteValue(tree.root, value, modulePath);
                if (FAILED(hr)) return hr;
            }
        }
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT DeleteTrees(const std::vector<RegistryTree>& trees) noexcept {
    HRESULT result = S_OK;
    for (const RegistryTree& tree : trees) {
        const HRESULT hr = DeleteTree(tree.root);
        if (SUCCEEDED(result)) result = hr;  // go on: remove what can be removed
    }
    return result;
}

HRESULT RegisterEmbeddedTypeLib(int resource) noexcept {
    try {
        const std::wstring path = ModulePath();
        if (path.empty()) return HRESULT_FROM_WIN32(::GetLastError());
        // LoadTypeLibEx reads a module path followed by a backslash and a number as that TYPELIB
        // resource of the module, for example C:\dir\x.dll\3.
        const std::wstring resourcePath = path + L"\\" + std::to_wstring(resource);
        ITypeLib* library = nullptr;
        // REGKIND_NONE only loads. Registration follows, with the resource path and the DLL's
        // folder as help directory.
        HRESULT hr = ::LoadTypeLibEx(resourcePath.c_str(), REGKIND_NONE, &library);
        if (FAILED(hr)) return hr;
        std::wstring directory = path.substr(0, path.find_last_of(L'\\'));
        hr = ::RegisterTypeLib(library, const_cast<LPOLESTR>(resourcePath.c_str()), directory.data());
        library->Release();
        return hr;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT UnregisterTypeLib(const GUID& libid, WORD major, WORD minor) noexcept {
    try {
        unique_hkey registered;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"TypeLib\\" + GuidText(libid)).c_str(), 0, KEY_READ,
                            registered.put()) != ERROR_SUCCESS)
            return S_OK;
        // The platform is chosen by the pointer size of this build.
        const SYSKIND kind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
        // The locale matches the one TypeLibrary loads with.
        return ::UnRegisterTypeLib(libid, major, minor, MAKELCID(0x409, SORT_DEFAULT), kind);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

std::wstring GuidText(const GUID& guid) {
    wchar_t text[40] = {};
    const int length = ::StringFromGUID2(guid, text, 40);
    // StringFromGUID2 counts the closing null (39 for a braced GUID), so 38 characters are kept. A
    // result of 0 gives "".
    return std::wstring(text, length > 0 ? static_cast<size_t>(length - 1) : 0);
}

}  // namespace com
