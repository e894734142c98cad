#pragma once
// Whole lines to a handle (the console, the journal file), one WriteFile per line so a
// reader never sees half a line, from any thread.
#include <windows.h>

#include <mutex>
#include <string>

#include "unique_resource.h"

namespace printersim {

class LineWriter {
public:
    LineWriter(HANDLE handle, const char* lineEnd) noexcept : handle_(handle), lineEnd_(lineEnd) {}
    [[nodiscard]] bool Write(const std::string& line) noexcept;

private:
    std::mutex lock_;
    HANDLE handle_;
    const char* lineEnd_;
};

// Opens FILE for appending, shared so it can be read, copied or deleted while the
// simulator runs. Returns 0 or the Win32 error.
[[nodiscard]] DWORD OpenAppendShared(const std::string& path, unique_file& file) noexcept;

}  // namespace printersim
