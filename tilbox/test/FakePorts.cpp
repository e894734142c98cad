/*
 * Exports with the names of the serial, parallel and USB port libraries route every call into one
 * process-wide Ports object, which appends a PortCall under its mutex and answers from the public
 * PortScript. Reads go through NextRead, which can hang on an event or be delayed, and only then
 * takes the next queued reply or the default one. Tests call Reset, set script fields before the
 * code under test runs, and then inspect Calls, Functions or Count. Those filters can drop the
 * status request and all reads, so a monitor running in the background does not upset exact
 * expectations.
 */
#include "FakePorts.h"

#include <algorithm>

#include "CommApi.h"
#include "LptApi.h"
#include "UsbApi.h"

namespace fake {

// A function-local static is built on first use, and since C++11 that construction is thread-safe.
Ports& Ports::Get() {
    static Ports ports;
    return ports;
}

// Reset replaces the whole script, so replies, the default reply, the delay, the gate and
// writeShortBy all return to their defaults.
void Ports::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    script = PortScript{};
}

namespace {
// Every read counts as status traffic. A write counts only when its bytes are exactly the
// three-byte request, so a five-byte kick write is always kept.
bool IsStatusTraffic(const PortCall& call) {
    static const std::vector<BYTE> request = {0x10, 0x04, 0x01};
    const bool read = call.function.find("_ReadPort") != std::string::npos;
    const bool write = call.function.find("_WritePort") != std::string::npos;
    return read || (write && call.bytes == request);
}
}  // namespace

// The lock is needed because a monitor thread may be inside TakeReply, reading defaultReply, at
// the same moment.
void Ports::SetStatusReply(std::vector<BYTE> reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    script.defaultReply = std::move(reply);
}

// The calls are copied under the lock, so the result stays stable while other threads keep
// recording.
std::vector<PortCall> Ports::Calls(bool withStatusTraffic) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<PortCall> calls;
    for (const PortCall& call : calls_)
        if (withStatusTraffic || !IsStatusTraffic(call)) calls.push_back(call);
    return calls;
}

std::vector<std::string> Ports::Functions(bool withStatusTraffic) const {
    std::vector<std::string> names;
    for (const PortCall& call : Calls(withStatusTraffic)) names.push_back(call.function);
    return names;
}

// Unlike Calls and Functions, Count includes status traffic by default, as declared in the header.
int Ports::Count(const std::string& function, bool withStatusTraffic) const {
    const auto names = Functions(withStatusTraffic);
    return static_cast<int>(std::count(names.begin(), names.end(), function));
}

void Ports::Record(PortCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

// The counter rises before any waiting, so a test can see a read hanging on the gate. The delay
// and gate are copied under the lock and the wait happens outside it, so Record and SetStatusReply
// on other threads go on meanwhile. The reply is taken only after the wait, so a reply set while
// the read hangs is the one it returns.
int Ports::NextRead(BYTE* buffer, int count) {
    ++readsUnderway_;
    DWORD delay;
    HANDLE gate;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        delay = script.readDelayMs;
        gate = script.readGate;
    }
    if (gate) ::WaitForSingleObject(gate, INFINITE);
    if (delay) ::Sleep(delay);
    const int n = TakeReply(buffer, count);
    --readsUnderway_;
    return n;
}

// A queued reply wins over the default one. The copy is cut to count: a queued {0x12, 0x34} read
// with count 1 copies one byte and returns 1, and an empty reply returns 0 with nothing written to
// the buffer.
int Ports::TakeReply(BYTE* buffer, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<BYTE> reply = script.defaultReply;
    if (!script.replies.empty()) {
        reply = script.replies.front();
        script.replies.pop_front();
    }
    const int n = std::min(count, static_cast<int>(reply.size()));
    std::copy(reply.begin(), reply.begin() + n, buffer);
    return n;
}

}  // namespace fake

namespace {

fake::Ports& P() { return fake::Ports::Get(); }

// A null name is recorded as an empty string, and every lookup returns the scripted index whatever
// the name.
int GetIndex(const char* function, const char* name) {
    P().Record({function, 0, {}, {}, name ? name : ""});
    return P().script.lookupResult;
}
int Open(const char* function, int index) {
    P().Record({function, index, {}, {}, {}});
    return P().script.openResult;
}
int Options(const char* function, int index, std::vector<int> args) {
    P().Record({function, index, std::move(args), {}, {}});
    return P().script.optionResult;
}
// The requested count is kept in args and the bytes in bytes. The return value falls short by
// writeShortBy: a 5-byte kick with writeShortBy 1 returns 4.
int Write(const char* function, int index, const BYTE* buffer, int count) {
    P().Record({function, index, {count}, std::vector<BYTE>(buffer, buffer + count), {}});
    return count - P().script.writeShortBy;
}
// The call is recorded before NextRead, so it already appears in Calls while the read still hangs
// on the gate.
int Read(const char* function, int index, BYTE* buffer, int count) {
    P().Record({function, index, {count}, {}, {}});
    return P().NextRead(buffer, count);
}
int Close(const char* function, int index) {
    P().Record({function, index, {}, {}, {}});
    return 1;
}

}  // namespace

extern "C" {
// C linkage and WINAPI give these exports the names and calling convention the included port
// headers declare. Each passes its own name as a string, which is what Calls, Functions and Count
// match on.
int WINAPI Com_GetIndex(const char* name) { return GetIndex("Com_GetIndex", name); }
int WINAPI Lpt_GetIndex(const char* name) { return GetIndex("Lpt_GetIndex", name); }
int WINAPI Com_OpenPort(int index) { return Open("Com_OpenPort", index); }
int WINAPI Lpt_OpenPort(int index) { return Open("Lpt_OpenPort", index); }
int WINAPI Usb_OpenPort(int index) { return Open("Usb_OpenPort", index); }
// The nine serial settings are recorded in args in parameter order, starting with baud.
int WINAPI Com_SetDeviceOption(int index, int baud, int bits, int parity, int stop, int handshake, int outBuf,
                               int inBuf, int outTime, int inTime) {
    return Options("Com_SetDeviceOption", index, {baud, bits, parity, stop, handshake, outBuf, inBuf, outTime, inTime});
}
int WINAPI Lpt_SetDeviceOption(int index, int outTime, int inTime) {
    return Options("Lpt_SetDeviceOption", index, {outTime, inTime});
}
int WINAPI Usb_SetDeviceOption(int index, int outTime, int inTime) {
    return Options("Usb_SetDeviceOption", index, {outTime, inTime});
}
int WINAPI Com_WritePort(int index, const BYTE* b, int n) { return Write("Com_WritePort", index, b, n); }
int WINAPI Lpt_WritePort(int index, const BYTE* b, int n) { return Write("Lpt_WritePort", index, b, n); }
int WINAPI Usb_WritePort(int index, const BYTE* b, int n) { return Write("Usb_WritePort", index, b, n); }
int WINAPI Com_ReadPort(int index, BYTE* b, int n) { return Read("Com_ReadPort", index, b, n); }
int WINAPI Lpt_ReadPort(int index, BYTE* b, int n) { return Read("Lpt_ReadPort", index, b, n); }
int WINAPI Usb_ReadPort(int index, BYTE* b, int n) { return Read("Usb_ReadPort", index, b, n); }
int WINAPI Com_ClosePort(int index) { return Close("Com_ClosePort", index); }
int WINAPI Lpt_ClosePort(int index) { return Close("Lpt_ClosePort", index); }
int WINAPI Usb_ClosePort(int index) { return Close("Usb_ClosePort", index); }
}
