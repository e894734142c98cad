#include "CommandLine.h"

#include <cctype>

namespace printersim {

const char kUsage[] = "usage: PrinterSim.exe COMn [--journal FILE]   (n = 1 to 255)";

namespace {

// "COM9", "com9" or "\\.\COM9" as "COM9"; empty when it names no COM port.
std::string ComName(std::string name) {
    const std::string device = "\\\\.\\";
    if (name.compare(0, device.size(), device) == 0) name.erase(0, device.size());
    if (name.size() < 4 || name.size() > 6) return {};
    for (size_t i = 0; i < 3; ++i) name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    if (name.compare(0, 3, "COM") != 0 || name[3] == '0') return {};
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return {};
        number = number * 10 + (name[i] - '0');
    }
    return number >= 1 && number <= 255 ? name : std::string();
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--journal") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                options.error = "--journal needs a file name";
                return options;
            }
            options.journal = args[++i];
        } else if (options.port.empty() && !arg.empty() && arg[0] != '-') {
            options.port = ComName(arg);
            if (options.port.empty()) {
                options.error = "'" + arg + "' is no COM port";
                return options;
            }
        } else {
            options.error = "unexpected argument '" + arg + "'";
            return options;
        }
    }
    if (options.port.empty()) options.error = "no COM port given";
    return options;
}

}  // namespace printersim
