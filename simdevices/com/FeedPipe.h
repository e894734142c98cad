#pragma once
// The server end of a device's feed pipe: a thread of its own accepts one client at a time,
// reads its command line, hands it to the service's window (the control's thread) and writes
// the reply back.
#include <windows.h>

#include <memory>
#include <string>
#include <thread>

#include "unique_resource.h"

namespace simcom {

// One command crossing to the window's thread. The window's handler takes over the
// std::shared_ptr<FeedRequest>* it gets in lParam, fills `reply` and sets `done`.
struct FeedRequest {
    std::wstring line;
    std::wstring reply;
    unique_handle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

class FeedPipe {
public:
    FeedPipe() = default;
    ~FeedPipe() { Stop(); }
    FeedPipe(const FeedPipe&) = delete;
    FeedPipe& operator=(const FeedPipe&) = delete;

    // False when the pipe name is taken (the device is open elsewhere) or cannot be made.
    bool Start(const std::wstring& deviceName, HWND window, UINT message);
    // Ends the thread; a client being served gets no reply.
    void Stop() noexcept;

private:
    void Serve() noexcept;
    // One client: its line, the window's reply, written back.
    void ServeClient();
    // Waits for overlapped I/O on the pipe up to `timeout` or until Stop; false when it failed,
    // was stopped or timed out (the I/O is cancelled and finished then).
    bool Finish(BOOL started, OVERLAPPED& overlapped, DWORD* bytes, DWORD timeout) noexcept;

    unique_file pipe_;
    unique_handle stop_;
    HWND window_ = nullptr;
    UINT message_ = 0;
    std::thread thread_;
};

}  // namespace simcom
