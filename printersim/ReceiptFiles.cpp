/*
 * Saves a receipt as a BMP and finds the next unused numbered file name in a folder. SaveReceipt
 * turns a drawing or writing failure into a message and sets ok, and NextPath probes for existing
 * files by their attributes.
 */
#include "ReceiptFiles.h"

#include <windows.h>

#include <cstdio>
#include <new>

#include "ReceiptPicture.h"

namespace printersim {

std::string SaveReceipt(const Receipt& receipt, const std::string& path, bool& ok) {
    // This starts as out-of-memory so that a bad_alloc while drawing, which skips the assignment
    // below, is reported as that error.
    DWORD error = ERROR_OUTOFMEMORY;
    Picture picture;
    try {
        picture = DrawReceipt(receipt);
        error = WriteBmp(path, picture);
    } catch (const std::bad_alloc&) {
        // A picture too big for memory costs the picture, not the printer.
    }
    ok = error == 0;
    if (!ok) return "receipt " + path + ": error " + std::to_string(error);
    return "receipt " + path + " " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

std::string ReceiptFolder::NextPath() {
    const char* separator = !dir_.empty() && (dir_.back() == '\\' || dir_.back() == '/') ? "" : "\\";
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "receipt-%03u.bmp", ++number_);
        std::string path = dir_ + separator + name;
        if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return path;
    }
}

}  // namespace printersim
