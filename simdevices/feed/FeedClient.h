#pragma once
// The client end of a device's feed pipe: one command, one reply.
#include <string>

namespace simfeed {

// Sends `command` to the open device `deviceName` and gives its reply line (without the
// newline). False with the reason in *reply when no such device listens or it did not answer
// within `timeoutMs`.
bool SendCommand(const std::wstring& deviceName, const std::wstring& command, std::wstring* reply,
                 unsigned long timeoutMs = 10000);

}  // namespace simfeed
