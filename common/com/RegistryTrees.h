#pragma once
// Registration as data: each tree is a key below HKEY_CLASSES_ROOT that the server owns whole,
// with the values written into it. Registering rebuilds every tree, unregistering deletes it;
// both walk the same table, so they cannot drift apart.
#include <windows.h>

#include <string>
#include <vector>

namespace com {

struct RegistryValue {
    std::wstring subkey;  // below the tree's root; "" for the root itself
    std::wstring name;    // "" for the default value
    std::wstring data;    // kModulePath stands for the DLL's full path
    bool keyOnly = false; // create the key, write no value
};

struct RegistryTree {
    std::wstring root;
    std::vector<RegistryValue> values;
};

extern const wchar_t kModulePath[];

HRESULT WriteTrees(const std::vector<RegistryTree>& trees) noexcept;
// A tree that is already gone counts as removed.
HRESULT DeleteTrees(const std::vector<RegistryTree>& trees) noexcept;

// Registers the type library embedded as resource `resource` of this DLL (help directory: the
// DLL's folder), and removes a registration again; one that is gone counts as removed.
HRESULT RegisterEmbeddedTypeLib(int resource) noexcept;
HRESULT UnregisterTypeLib(const GUID& libid, WORD major, WORD minor) noexcept;

// "{XXXXXXXX-...}" of a GUID.
std::wstring GuidText(const GUID& guid);

}  // namespace com
