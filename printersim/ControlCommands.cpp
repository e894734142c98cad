/*
 * Turns one typed control line into a change of the PrinterModel and one reply line.
 * RunControlCommand splits the line into lowercased words and dispatches on the first word. Number
 * and Switch check the arguments' count and range, and Usage builds the "ERR usage: ..." reply
 * when they fail. State and Pulses read the model to build their replies. offline and quit hand
 * back Effects that the caller must carry out, and receipt hands a path back to the caller instead
 * of replying, with its case kept by Rest.
 */
#include "ControlCommands.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace printersim {

// Sent with an "OK " prefix by `help`. The usage strings in RunControlCommand repeat parts of it,
// so a change to a command's syntax shows in both places.
const char kControlHelp[] =
    "commands: open 1|2, close 1|2, wiring open-reads-0|open-reads-1, minpulse [1|2] <ms>, "
    "offline on|off, unplug, plug, delay <ms>, garbage on|off, state, pulses, requests, receipt [PATH], "
    "help, quit";

namespace {

// Upper bound for the `minpulse` and `delay` milliseconds, quoted as 60000 in their usage replies.
constexpr long kMaxMs = 60000;

// Splits on any run of whitespace, so no word is ever empty, and lowercases every character, which
// makes commands and arguments case-insensitive: "OPEN 1" acts like "open 1". The unsigned char
// casts keep bytes above 0x7F out of the negative range that isspace and tolower do not accept.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    // The last word has no whitespace after it to push it.
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Digits only, 0 to `max`; -1 otherwise.
long Number(const std::string& word, long max) {
    // At most nine digits keep value below 10^9, so the loop cannot overflow even a 32-bit long. A
    // sign or an empty word is refused, while leading zeros pass: "0050" gives 50.
    if (word.empty() || word.size() > 9) return -1;
    long value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= max ? value : -1;
}

// "on"/"off" as 1/0; -1 otherwise.
int Switch(const std::string& word) {
    if (word == "on") return 1;
    if (word == "off") return 0;
    return -1;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }
const char* OpenClosed(bool open) { return open ? "open" : "closed"; }

// snprintf cuts the text at 319 characters rather than writing past the buffer. The status field
// is RealtimeStatus(1) as two hex digits.
std::string State(const PrinterModel& model) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "OK drawer1=%s drawer2=%s sense=%s status=0x%02X wiring=%s minpulse1=%d "
                  "minpulse2=%d offline=%s plugged=%s delay=%u garbage=%s held=%u",
                  OpenClosed(model.DrawerOpen(1)), OpenClosed(model.DrawerOpen(2)),
                  OpenClosed(model.SenseOpen()), model.RealtimeStatus(1),
                  WiringName(model.GetWiring()), model.MinPulse(1), model.MinPulse(2),
                  OnOff(model.Offline()), model.Plugged() ? "yes" : "no", model.ReplyDelay(),
                  OnOff(model.Garbage()), static_cast<unsigned>(model.HeldEvents()));
    return text;
}

// TakePulses empties the model's log, so each pulse is reported once; for example, two pulses give
// "OK 2 pulses | PULSE pin=2 ms=50 | PULSE pin=5 ms=100".
std::string Pulses(PrinterModel& model) {
    size_t dropped = 0;
    const std::vector<Pulse> pulses = model.TakePulses(&dropped);
    std::string reply = "OK " + std::to_string(pulses.size()) + " pulses";
    if (dropped > 0) reply += " (" + std::to_string(dropped) + " more not kept)";
    for (const Pulse& pulse : pulses) {
        reply += " | PULSE pin=" + std::to_string(pulse.pin) + " ms=" + std::to_string(pulse.ms);
    }
    return reply;
}

// The line after its first word, without the spaces around it, as typed: a path keeps its case.
std::string Rest(std::string_view line) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // Skips leading whitespace, the first word and the whitespace after it, then trims at the end.
    // So "receipt  out.png " yields "out.png" and a bare "receipt" yields an empty path.
    size_t at = 0;
    while (at < line.size() && isSpace(line[at])) ++at;
    while (at < line.size() && !isSpace(line[at])) ++at;
    while (at < line.size() && isSpace(line[at])) ++at;
    size_t end = line.size();
    while (end > at && isSpace(line[end - 1])) --end;
    return std::string(line.substr(at, end - at));
}

std::string Usage(const char* usage) { return std::string("ERR usage: ") + usage; }

}  // namespace

ControlResult RunControlCommand(std::string_view line, PrinterModel& model) {
    ControlResult result;
    const std::vector<std::string> words = Words(line);
    // Blank and '#' lines return an empty reply, which means no reply. Words never yields an empty
    // word, so words[0][0] exists.
    if (words.empty() || words[0][0] == '#') return result;
    const std::string& command = words[0];
    const size_t args = words.size() - 1;
    std::string& reply = result.reply;

    if (command == "open" || command == "close") {
        const bool open = command == "open";
        // "open 0" parses to 0 and fails the drawer < 1 test. A number above kDrawers, a
        // non-number or a second argument yields -1, and SetDrawer checks the range again.
        const long drawer = args == 1 ? Number(words[1], PrinterModel::kDrawers) : -1;
        if (drawer < 1 || !model.SetDrawer(static_cast<int>(drawer), open)) {
            reply = Usage(open ? "open 1|2" : "close 1|2");
        } else {
            reply = "OK drawer " + std::to_string(drawer) + " " + OpenClosed(open);
        }
    } else if (command == "wiring") {
        // The words are lowercased, so "Open-Reads-0" matches too.
        const std::string wiring = args == 1 ? words[1] : std::string();
        if (wiring == WiringName(Wiring::OpenReads0) || wiring == WiringName(Wiring::OpenReads1)) {
            model.SetWiring(wiring == WiringName(Wiring::OpenReads0) ? Wiring::OpenReads0
                                                                     : Wiring::OpenReads1);
            reply = "OK wiring " + wiring;
        } else {
            reply = Usage("wiring open-reads-0|open-reads-1");
        }
    } else if (command == "minpulse") {
        // With one argument, drawer stays 0, which SetMinPulse reads as both drawers: "minpulse
        // 150" sets both to 150, while "minpulse 2 150" sets only drawer 2. The milliseconds are
        // always the last word.
        const long drawer = args == 2 ? Number(words[1], PrinterModel::kDrawers) : 0;
        const long ms = args == 1 || args == 2 ? Number(words.back(), kMaxMs) : -1;
        // An explicit drawer 0 is refused, so the only way to set both drawers is to leave the
        // drawer out.
        if (drawer < 0 || (args == 2 && drawer == 0) || ms < 0 ||
            !model.SetMinPulse(static_cast<int>(drawer), static_cast<int>(ms))) {
            reply = Usage("minpulse [1|2] <ms>, ms 0 to 60000");
        } else {
            // Both values are echoed, so a one-drawer change also shows the other drawer's value
            // unchanged.
            reply = "OK minpulse1=" + std::to_string(model.MinPulse(1)) +
                    " minpulse2=" + std::to_string(model.MinPulse(2));
        }
    } else if (command == "offline" || command == "garbage") {
        const int on = args == 1 ? Switch(words[1]) : -1;
        if (on < 0) {
            reply = Usage(command == "offline" ? "offline on|off" : "garbage on|off");
        } else if (command == "offline") {
            // Going online returns the effects of the held commands as they are replayed; the
            // caller must carry them out.
            result.effects = model.SetOffline(on == 1);
            reply = std::string("OK offline ") + OnOff(on == 1);
        } else {
            model.SetGarbage(on == 1);
            reply = std::string("OK garbage ") + OnOff(on == 1);
        }
    } else if ((command == "unplug" || command == "plug") && args == 0) {
        model.SetPlugged(command == "plug");
        reply = command == "plug" ? "OK plugged" : "OK unplugged";
    } else if (command == "delay") {
        const long ms = args == 1 ? Number(words[1], kMaxMs) : -1;
        if (ms < 0) {
            reply = Usage("delay <ms>, 0 to 60000");
        } else {
            model.SetReplyDelay(static_cast<unsigned>(ms));
            reply = "OK delay " + std::to_string(ms);
        }
    } else if (command == "state" && args == 0) {
        reply = State(model);
    } else if (command == "pulses" && args == 0) {
        reply = Pulses(model);
    } else if (command == "requests" && args == 0) {
        reply = "OK " + std::to_string(model.TakeStatusRequests()) + " status requests";
    } else if (command == "receipt") {
        // No reply is set here, because the caller draws the receipt and replies. Rest reads the
        // raw line because Words lowercased the path.
        result.saveReceipt = true;
        result.receiptPath = Rest(line);
    } else if (command == "help") {
        reply = std::string("OK ") + kControlHelp;
    } else if (command == "quit" && args == 0) {
        // Ends an unfinished print line so that it reaches the journal before the caller quits.
        result.effects = model.FlushJournal();
        result.quit = true;
        reply = "OK quit";
    } else if (command == "unplug" || command == "plug" || command == "state" ||
               command == "pulses" || command == "requests" || command == "quit") {
        reply = Usage((command + " (no arguments)").c_str());
    } else {
        reply = "ERR unknown command '" + command + "' (try help)";
    }
    return result;
}

}  // namespace printersim
