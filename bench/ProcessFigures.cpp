/*
 * Reads process figures through Win32 and ntdll: CPU time from GetProcessTimes, private bytes from
 * the page-file charge, and open handles found by probing each multiple of 4 below a fixed ceiling
 * with GetHandleInformation. HandleTypes pairs each handle found with its type name from
 * NtQueryObject. NewHandles compares two such maps. Percentile sorts its input in place.
 */
#include "ProcessFigures.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>

namespace figures {

namespace {

// Handle values at or above this ceiling are never probed, so they go uncounted.
constexpr ULONG_PTR kLastProbedHandle = 0x20000;

// The head of ntdll's OBJECT_TYPE_INFORMATION: the type's name.
struct TypeName {
    USHORT length;
    USHORT maximumLength;
    PWSTR buffer;
};
using NtQueryObjectFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
constexpr int kObjectTypeInformation = 2;

std::string TypeOf(HANDLE handle) {
    static const auto query = reinterpret_cast<NtQueryObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
    alignas(8) unsigned char buffer[1024];
    ULONG written = 0;
    // A missing NtQueryObject export or a failing query gives "?" rather than an empty type.
    if (!query || query(handle, kObjectTypeInformation, buffer, sizeof(buffer), &written) != 0) return "?";
    const auto* name = reinterpret_cast<const TypeName*>(buffer);
    std::string text;
    // length is in bytes, hence the division by sizeof(WCHAR); each wide character is narrowed by
    // truncation.
    for (USHORT i = 0; i < name->length / sizeof(WCHAR); ++i) text += static_cast<char>(name->buffer[i]);
    return text;
}

}  // namespace

double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto value = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // FILETIME counts 100 ns units, so 1e7 of them make a second: 25,000,000 units give 2.5.
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

DWORD Handles() {
    DWORD count = 0, flags = 0;
    for (ULONG_PTR value = 4; value < kLastProbedHandle; value += 4)
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    return count;
}

std::map<ULONG_PTR, std::string> HandleTypes() {
    std::map<ULONG_PTR, std::string> types;
    DWORD flags = 0;
    for (ULONG_PTR value = 4; value < kLastProbedHandle; value += 4) {
        const auto handle = reinterpret_cast<HANDLE>(value);
        if (::GetHandleInformation(handle, &flags)) types.emplace(value, TypeOf(handle));
    }
    return types;
}

std::string NewHandles(const std::map<ULONG_PTR, std::string>& before, const std::map<ULONG_PTR, std::string>& after) {
    std::string text;
    for (const auto& [value, type] : after) {
        const auto old = before.find(value);
        // A handle value that now holds a different type counts as new, as does a value absent
        // from before.
        if (old != before.end() && old->second == type) continue;
        char number[32];
        std::snprintf(number, sizeof(number), "%#lx ", static_cast<unsigned long>(value));
        text += (text.empty() ? "" : ", ") + std::string(number) + type;
    }
    return text;
}

SIZE_T PrivateBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return counters.PagefileUsage;
}

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // The index is floored: for 5 values p 0.99 gives 0.99 * 4 = 3.96, so index 3; p 1.0 gives the
    // last, p 0 the first.
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace figures
