/*
 * Writes a line and its terminator with one WriteFile under a mutex, and opens a file for shared
 * appending.
 */
#include "LineWriter.h"

namespace printersim {

bool LineWriter::Write(const std::string& line) noexcept {
    try {
        // The string is built before locking, and an allocation failure is caught and reported as
        // false.
        const std::string whole = line + lineEnd_;
        std::lock_guard<std::mutex> hold(lock_);
        DWORD written = 0;
        // A short write counts as a failure, just like a failed call.
        return ::WriteFile(handle_, whole.data(), static_cast<DWORD>(whole.size()), &written,
                           nullptr) &&
               written == whole.size();
    } catch (...) {
        return false;
    }
}

DWORD OpenAppendShared(const std::string& path, unique_file& file) noexcept {
    // OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA puts every write at the end of the
    // file.
    file.reset(::CreateFileA(path.c_str(), FILE_APPEND_DATA,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file ? 0 : ::GetLastError();
}

}  // namespace printersim
