#pragma once
// The three port DLLs behind one table, so a behaviour they share is tested once for each.
#include <windows.h>

#include <ostream>

struct PortApi {
    const char* family;                    // "COM", "LPT", "USB"
    int(WINAPI* getIndex)(const char*);   // null for USB, which has none
    int(WINAPI* open)(int index);
    int(WINAPI* setTimeouts)(int index, int outputMs, int inputMs);  // the family's option call
    int(WINAPI* write)(int index, const BYTE* buffer, int count);
    int(WINAPI* read)(int index, BYTE* buffer, int count);
    int(WINAPI* close)(int index);
};

extern const PortApi kCommApi;
extern const PortApi kLptApi;
extern const PortApi kUsbApi;

inline std::ostream& operator<<(std::ostream& out, const PortApi* api) { return out << api->family; }
