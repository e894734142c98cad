#pragma once
// Points one import of a loaded module at another function, for watching what a DLL asks
// of the system (the speaker of Tilbox.dll) without a seam in the product.
#include <windows.h>

namespace endtoend {

// Replaces `function` imported by `module` from the DLL `from` (case-insensitive); returns
// the address it had, or null when the module does not import it.
void* PatchImport(HMODULE module, const char* from, const char* function, void* replacement);

}  // namespace endtoend
