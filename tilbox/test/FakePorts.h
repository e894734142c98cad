#pragma once
// Recording stand-ins for CommApi.dll, LptApi.dll and UsbApi.dll, linked into test binaries in
// place of the import libraries. Every call is recorded with its bytes; replies are scripted.
#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace fake {

struct PortCall {
    std::string function;  // e.g. "Com_WritePort"
    int index = 0;
    std::vector<int> args;    // further integer arguments, in order
    std::vector<BYTE> bytes;  // written bytes
    std::string name;         // the name given to a *_GetIndex
};

struct PortScript {
    int openResult = 1;
    int optionResult = 1;
    int lookupResult = 3;            // index any *_GetIndex returns
    int writeShortBy = 0;            // a write reports count - writeShortBy bytes
    std::deque<std::vector<BYTE>> replies;  // one per read; an empty one means nothing came
    std::vector<BYTE> defaultReply;  // when no scripted reply is left (empty: nothing)
    DWORD readDelayMs = 0;           // every read takes this long, as a printer that answers late
    HANDLE readGate = nullptr;       // when set, a read waits until this event is signalled
};

class Ports {
public:
    static Ports& Get();
    void Reset();

    PortScript script;  // set up before the code under test runs
    // What a running status monitor reads from now on (empty: nothing comes).
    void SetStatusReply(std::vector<BYTE> reply);

    // Recorded calls, in order; without status traffic (the request and the one-byte reads)
    // unless asked for, since a running monitor adds it at its own pace.
    std::vector<PortCall> Calls(bool withStatusTraffic = false) const;
    std::vector<std::string> Functions(bool withStatusTraffic = false) const;
    int Count(const std::string& function, bool withStatusTraffic = true) const;
    // Reads that began and have not returned yet.
    int ReadsUnderway() const { return readsUnderway_; }

    // Used by the fake exports.
    void Record(PortCall call);
    int NextRead(BYTE* buffer, int count);

private:
    int TakeReply(BYTE* buffer, int count);

    mutable std::mutex mutex_;
    std::vector<PortCall> calls_;
    std::atomic<int> readsUnderway_{0};
};

}  // namespace fake
