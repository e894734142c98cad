#pragma once
// PrinterSim.exe COMn [--journal FILE] [--receipts DIR] [--baud N]
#include <windows.h>

#include <string>
#include <vector>

namespace printersim {

struct Options {
    std::string port;     // "COM9"
    std::string journal;  // empty: receipt lines go to the console as events
    std::string receipts; // a folder for DIR\receipt-NNN.bmp at every cut; empty: none
    DWORD baud = 9600;    // bits per second, 8N1
    std::string error;    // set when the command line is unusable
};

Options ParseCommandLine(const std::vector<std::string>& args);

extern const char kUsage[];

}  // namespace printersim
