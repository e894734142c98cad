#pragma once
// The control line protocol: one command per line, one reply line each, "OK ..." or
// "ERR ...". Blank lines and lines starting with '#' get no reply.
#include <string>
#include <string_view>

#include "PrinterModel.h"

namespace printersim {

struct ControlResult {
    std::string reply;  // without the line end; empty for a blank line
    Effects effects;    // what the command set going (going online carries out held work)
    bool quit = false;
    // "receipt [PATH]": the caller draws the current receipt and gives the reply; an empty
    // path means the next file of the --receipts folder.
    bool saveReceipt = false;
    std::string receiptPath;
};

ControlResult RunControlCommand(std::string_view line, PrinterModel& model);

// The reply to `help`, also printed as usage.
extern const char kControlHelp[];

}  // namespace printersim
