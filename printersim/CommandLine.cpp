/*
 * Turns the program's argument list into Options: one positional COM port name, upper-cased to
 * "COMn" with any "\\.\" device prefix removed, plus optional --journal, --receipts and --baud
 * values. ParseCommandLine reads the arguments left to right and stops at the first problem,
 * leaving a message in Options::error, so callers must check error before using the other fields.
 */
#include "CommandLine.h"

#include <cctype>

namespace printersim {

const char kUsage[] = "usage: PrinterSim.exe COMn [--journal FILE] [--receipts DIR] [--baud N]   (n = 1 to 255, N = 110 to 921600)";

namespace {

// "COM9", "com9" or "\\.\COM9" as "COM9"; empty when it names no COM port.
std::string ComName(std::string name) {
    // The "\\.\" device prefix is stripped first, so "\\.\com12" is checked as "com12".
    const std::string device = "\\\\.\\";
    if (name.compare(0, device.size(), device) == 0) name.erase(0, device.size());
    // Four to six characters allow "COM" followed by one to three digits.
    if (name.size() < 4 || name.size() > 6) return {};
    for (size_t i = 0; i < 3; ++i) name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    // A leading zero is refused, so "COM07" fails while "COM7" passes.
    if (name.compare(0, 3, "COM") != 0 || name[3] == '0') return {};
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return {};
        number = number * 10 + (name[i] - '0');
    }
    // "COM256" parses to 256 and is refused; "COM255" is kept.
    return number >= 1 && number <= 255 ? name : std::string();
}

// A speed the serial driver can be asked for; 0 for anything else.
DWORD BaudRate(const std::string& text) {
    // Six digits are enough for 921600, and the cap keeps value from growing past the range check.
    if (text.empty() || text.size() > 6) return 0;
    DWORD value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<DWORD>(c - '0');
    }
    return value >= 110 && value <= 921600 ? value : 0;
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--journal" || arg == "--receipts") {
            // An empty next argument counts as missing.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                options.error = arg == "--journal" ? "--journal needs a file name" : "--receipts needs a folder";
                return options;
            }
            (arg == "--journal" ? options.journal : options.receipts) = args[++i];
        } else if (arg == "--baud") {
            options.baud = i + 1 < args.size() ? BaudRate(args[i + 1]) : 0;
            if (options.baud == 0) {
                options.error = "--baud needs a speed from 110 to 921600";
                return options;
            }
            ++i;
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
    // A command line of options alone, such as "--baud 9600", still ends here with an error.
    if (options.port.empty()) options.error = "no COM port given";
    return options;
}

}  // namespace printersim
