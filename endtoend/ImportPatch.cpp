/*
 * Rewrites one entry of a loaded module's import address table. It walks the PE headers to the
 * import directory and picks each descriptor whose DLL name matches `from` case-insensitively. It
 * then steps the name table and the address table together until a by-name import matches
 * `function` exactly. That slot is made writable, given `replacement`, and has its old protection
 * put back. The old address is returned; null means no match or a failed protection change.
 */
#include "ImportPatch.h"

namespace endtoend {

void* PatchImport(HMODULE module, const char* from, const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module with no import directory has nothing to patch.
    if (directory.VirtualAddress == 0) return nullptr;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        // If the function is not found under this descriptor, the outer loop goes on to any later
        // descriptor with the same DLL name.
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), from) != 0) continue;
        // The names come from the lookup table; the addresses in the bound table beside it.
        const DWORD names = entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk;
        auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + names);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            // Ordinal imports carry no name to compare, so they are skipped; the slot pointer
            // still advances with the name pointer, keeping both tables in step.
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (::lstrcmpA(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD protection = 0;
            if (!::VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection))
                return nullptr;
            // The old address is read once the slot is writable, and it is what the caller gets
            // back.
            void* previous = reinterpret_cast<void*>(slot->u1.Function);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            ::VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
            return previous;
        }
    }
    return nullptr;
}

}  // namespace endtoend
