/*
 * Connects to an open device's pipe, retrying while another client holds the instance until the
 * deadline passes. It then writes one newline-terminated UTF-8 line, reads until a newline
 * arrives, and returns the text before it. Every failure returns false with a readable reason in
 * *reply.
 */
#include "FeedClient.h"

#include "FeedProtocol.h"
#include "unique_resource.h"

namespace simfeed {

bool SendCommand(const std::wstring& deviceName, const std::wstring& command, std::wstring* reply,
                 unsigned long timeoutMs) {
    reply->clear();
    const std::wstring name = PipeName(deviceName);
    // Example: timeoutMs 10000 at tick 5000 gives a deadline of 15000, and each WaitNamedPipeW
    // waits only for the time still left.
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    unique_file pipe;
    for (;;) {
        pipe.reset(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (pipe) break;
        const DWORD error = ::GetLastError();
        const ULONGLONG now = ::GetTickCount64();
        // Another client is being served: wait for the instance to be free again.
        if (error != ERROR_PIPE_BUSY || now >= deadline) {
            *reply = L"no device '" + deviceName + L"' is open (" + std::to_wstring(error) + L")";
            return false;
        }
        ::WaitNamedPipeW(name.c_str(), static_cast<DWORD>(deadline - now));
    }
    std::string line = Utf8(command);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';  // one line
    line += '\n';
    // The limit counts UTF-8 bytes including the newline: a 4095-byte command plus the newline is
    // 4096 and passes.
    if (line.size() > kMaxLine) {
        *reply = L"command longer than " + std::to_wstring(kMaxLine) + L" bytes";
        return false;
    }
    DWORD written = 0;
    if (!::WriteFile(pipe.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
        written != line.size()) {
        *reply = L"sending failed (" + std::to_wstring(::GetLastError()) + L")";
        return false;
    }
    std::string answer;
    char buffer[512];
    // Reads return at most 512 bytes each, so the loop joins a reply split across several reads,
    // stopping at the first newline.
    while (answer.find('\n') == std::string::npos && answer.size() < kMaxLine * 4) {
        DWORD got = 0;
        if (!::ReadFile(pipe.get(), buffer, sizeof buffer, &got, nullptr) || got == 0) {
            *reply = L"the device closed without answering";
            return false;
        }
        answer.append(buffer, got);
    }
    // Anything after the first newline is dropped.
    answer.erase(answer.find('\n'));
    *reply = FromUtf8(answer);
    return true;
}

}  // namespace simfeed
