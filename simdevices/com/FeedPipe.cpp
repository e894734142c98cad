#include "FeedPipe.h"

#include "FeedProtocol.h"

namespace simcom {
namespace {
constexpr DWORD kClientTimeout = 5000;   // ms a connected client may take to send its line
constexpr DWORD kServiceTimeout = 10000;  // ms the control's thread may take to answer
}  // namespace

bool FeedPipe::Start(const std::wstring& deviceName, HWND window, UINT message) {
    Stop();
    // One instance for the device's life, reconnected per client; the first-instance flag
    // refuses a second open device of the same name.
    pipe_.reset(::CreateNamedPipeW(simfeed::PipeName(deviceName).c_str(),
                                   PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, simfeed::kMaxLine,
                                   simfeed::kMaxLine, 0, nullptr));
    stop_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!pipe_ || !stop_) {
        pipe_.reset();
        return false;
    }
    window_ = window;
    message_ = message;
    try {
        thread_ = std::thread(&FeedPipe::Serve, this);
    } catch (...) {
        pipe_.reset();
        return false;
    }
    return true;
}

void FeedPipe::Stop() noexcept {
    if (thread_.joinable()) {
        ::SetEvent(stop_.get());
        thread_.join();
    }
    pipe_.reset();
}

bool FeedPipe::Finish(BOOL started, OVERLAPPED& overlapped, DWORD* bytes, DWORD timeout) noexcept {
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return false;
    const HANDLE waits[] = {overlapped.hEvent, stop_.get()};
    if (::WaitForMultipleObjects(2, waits, FALSE, timeout) != WAIT_OBJECT_0) {
        ::CancelIo(pipe_.get());
        ::GetOverlappedResult(pipe_.get(), &overlapped, bytes, TRUE);  // the OVERLAPPED is ours again
        return false;
    }
    return ::GetOverlappedResult(pipe_.get(), &overlapped, bytes, FALSE) != FALSE;
}

void FeedPipe::Serve() noexcept {
    while (::WaitForSingleObject(stop_.get(), 0) == WAIT_TIMEOUT) {
        unique_handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!event) return;
        OVERLAPPED overlapped{};
        overlapped.hEvent = event.get();
        DWORD bytes = 0;
        const BOOL started = ::ConnectNamedPipe(pipe_.get(), &overlapped);
        const bool connected = (!started && ::GetLastError() == ERROR_PIPE_CONNECTED) ||
                               Finish(started, overlapped, &bytes, INFINITE);
        if (connected) {
            try {
                ServeClient();
            } catch (...) {
                // Out of memory for one client: it gets no reply, the next one is served.
            }
        }
        ::DisconnectNamedPipe(pipe_.get());
    }
}

void FeedPipe::ServeClient() {
    unique_handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return;
    std::string line;
    char buffer[512];
    while (line.find('\n') == std::string::npos) {
        if (line.size() >= simfeed::kMaxLine) return;  // no line: the client gets nothing
        OVERLAPPED overlapped{};
        overlapped.hEvent = event.get();
        DWORD got = 0;
        const BOOL started = ::ReadFile(pipe_.get(), buffer, sizeof buffer, &got, &overlapped);
        if (!Finish(started, overlapped, &got, kClientTimeout) || got == 0) return;
        line.append(buffer, got);
    }
    line.erase(line.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();

    auto request = std::make_shared<FeedRequest>();
    if (!request->done) return;
    request->line = simfeed::FromUtf8(line);
    // The window's thread owns the handed-over reference; a failed post gives it back here.
    auto* handed = new std::shared_ptr<FeedRequest>(request);
    if (!::PostMessageW(window_, message_, 0, reinterpret_cast<LPARAM>(handed))) {
        delete handed;
        return;
    }
    const HANDLE waits[] = {request->done.get(), stop_.get()};
    std::string reply;
    if (::WaitForMultipleObjects(2, waits, FALSE, kServiceTimeout) == WAIT_OBJECT_0)
        reply = simfeed::Utf8(request->reply);
    else
        reply = "ERROR the device's thread did not answer";
    reply += '\n';
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    DWORD written = 0;
    const BOOL started = ::WriteFile(pipe_.get(), reply.data(), static_cast<DWORD>(reply.size()), &written, &overlapped);
    if (!Finish(started, overlapped, &written, kClientTimeout)) return;
    // Disconnecting drops what the client has not read yet: wait until it hangs up.
    overlapped = OVERLAPPED{};
    overlapped.hEvent = event.get();
    DWORD got = 0;
    const BOOL reading = ::ReadFile(pipe_.get(), buffer, sizeof buffer, &got, &overlapped);
    Finish(reading, overlapped, &got, kClientTimeout);
}

}  // namespace simcom
