// simfeed <DeviceName> <command...>: sends one command to an open simulated device and prints
// its reply. Exit code 0 for an "OK" reply, 1 for an "ERROR" reply, 2 when no device answered.
#include <windows.h>

#include <cstdio>
#include <string>

#include "FeedClient.h"
#include "FeedProtocol.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: simfeed <DeviceName> <command...>\n"
                   "  MSR:          swipe <track1>|<track2>   card <visa|mastercard|suffix|track2only|badstart>\n"
                   "  scanner:      scan <data> [type]\n"
                   "  scale:        weight <grams>|none\n"
                   "  line display: show\n"
                   "  any:          state   error <extended> [2|3]\n",
                   stderr);
        return 2;
    }
    std::wstring command;
    for (int i = 2; i < argc; ++i) command += (i > 2 ? L" " : L"") + std::wstring(argv[i]);
    std::wstring reply;
    const bool answered = simfeed::SendCommand(argv[1], command, &reply);
    std::fputs((simfeed::Utf8(reply) + "\n").c_str(), answered ? stdout : stderr);
    if (!answered) return 2;
    return reply.rfind(L"OK", 0) == 0 ? 0 : 1;
}
