#pragma once
// What this process costs, for benchmarks and for the leak checks of long-running tests.
#include <windows.h>

#include <vector>

namespace figures {

// CPU time of the whole process so far, kernel and user.
double CpuSeconds();
// Open handles, counted by probing: GetProcessHandleCount answers 0 under Wine.
DWORD Handles();
// Committed private memory (the page-file charge).
SIZE_T PrivateBytes();
// The p-quantile (0..1) of values; sorts them; 0 for none.
double Percentile(std::vector<double>& values, double p);

}  // namespace figures
