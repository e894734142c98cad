#pragma once
// What this process costs, for benchmarks and for the leak checks of long-running tests.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace figures {

// CPU time of the whole process so far, kernel and user.
double CpuSeconds();
// Open handles, counted by probing: GetProcessHandleCount answers 0 under Wine.
DWORD Handles();
// Open handles by value, each with its object type ("Event", "Thread", ...): what a leak
// check names when the count has grown.
std::map<ULONG_PTR, std::string> HandleTypes();
// The handles of after that are not in before, as "0x1c Event, 0x24 Thread".
std::string NewHandles(const std::map<ULONG_PTR, std::string>& before, const std::map<ULONG_PTR, std::string>& after);
// Committed private memory (the page-file charge).
SIZE_T PrivateBytes();
// The p-quantile (0..1) of values; sorts them; 0 for none.
double Percentile(std::vector<double>& values, double p);

}  // namespace figures
