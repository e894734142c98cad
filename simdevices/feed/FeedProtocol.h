#pragma once
// How a person or a test talks to a simulated device: a named pipe per open device,
// \\.\pipe\ROVOZ.SimDevice.<DeviceName>, one UTF-8 command line in, one reply line out.
#include <windows.h>

#include <string>

namespace simfeed {

inline constexpr wchar_t kPipePrefix[] = L"\\\\.\\pipe\\ROVOZ.SimDevice.";
inline constexpr size_t kMaxLine = 4096;  // bytes, the newline included

inline std::wstring PipeName(const std::wstring& deviceName) { return kPipePrefix + deviceName; }

inline std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                              nullptr);
    return out;
}

inline std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(size > 0 ? static_cast<size_t>(size) : 0, L'\0');
    if (size > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

}  // namespace simfeed
