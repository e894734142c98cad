/*
 * Runs the simulated printer on two threads that share one PrinterModel behind lock_. SerialLoop
 * reads the host's bytes from the port, hands them to the model, publishes the resulting effects
 * and sends replies whose delay has passed. ConsoleLoop splits standard input into control lines
 * and runs each through RunControlCommand. Publish turns the model's Effects into console events,
 * journal lines, receipt pictures and queued replies, and every caller here holds lock_ while it
 * runs. Replies wait in replies_ keyed by tick count, so a reply delay postpones them without
 * blocking either loop.
 */
#include "Simulator.h"

#include "ControlCommands.h"

namespace printersim {
namespace {

// Characters past this many are dropped, and the whole line is answered with a single ERR once its
// newline arrives.
constexpr size_t kMaxControlLine = 4096;

// For example ("port read", 5) gives "port read error 5".
std::string ErrorEvent(const char* what, DWORD error) {
    return std::string(what) + " error " + std::to_string(error);
}

}  // namespace

void Simulator::SerialLoop() noexcept {
    try {
        uint8_t buffer[256];
        DWORD failedWith = 0;  // reported once per run of failures
        while (!stopping_) {
            DWORD got = 0;
            // A failed read is reported only when its error code differs from the last one, so a
            // port that keeps failing the same way logs one event; the sleep keeps the loop from
            // spinning on it.
            if (!port_.Read(buffer, sizeof buffer, got)) {
                const DWORD error = ::GetLastError();
                if (error != failedWith) Event(ErrorEvent("port read", error));
                failedWith = error;
                ::Sleep(100);
                continue;
            }
            // Clearing after a good read means the same error is reported again if it comes back
            // after a recovery.
            failedWith = 0;
            if (got > 0) {
                // The console thread changes the same model, so Receive and the printing of its
                // effects happen under one lock and keep their order.
                std::lock_guard<std::mutex> hold(lock_);
                Publish(model_.Receive(buffer, got));
            }
            // Runs after every read, even one that got nothing; since a read returns after the
            // port's time-out, delayed replies still go out while the host is silent.
            SendDueReplies();
        }
    } catch (...) {
        // Setting the stop event makes main shut down instead of waiting forever with no serial
        // thread.
        Event("serial loop stopped: out of memory");
        ::SetEvent(stopEvent_);
    }
}

void Simulator::SendDueReplies() {
    // The port write happens outside lock_, so a slow write does not hold up the console thread.
    for (const std::vector<uint8_t>& bytes : replies_.TakeDue(::GetTickCount64())) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            // The plug state is checked when the reply is due, not when it was queued, so "unplug"
            // also swallows answers already waiting.
            if (!model_.Plugged()) continue;  // pulled while the answer was waiting
        }
        if (!port_.Write(bytes.data(), static_cast<DWORD>(bytes.size()))) {
            Event(ErrorEvent("port write", ::GetLastError()));
        }
    }
}

void Simulator::Publish(Effects&& effects) {
    for (const std::string& event : effects.events) Event(event);
    for (const std::string& line : effects.journal) {
        if (journal_ == nullptr) {
            Event("print " + line);
        } else if (!journal_->Write(line)) {
            Event(ErrorEvent("journal write", ::GetLastError()));
        }
    }
    for (const Receipt& receipt : effects.receipts) {
        // An empty folder means no pictures: the loop stops at once, and each saved picture's
        // outcome text becomes an event whether or not it succeeded.
        if (receipts_.Empty()) break;
        bool ok = false;
        Event(SaveReceipt(receipt, receipts_.NextPath(), ok));
    }
    // Each reply is due at the current tick plus its own delay, e.g. a 1500 ms delay at tick 10000
    // is due at 11500.
    const uint64_t now = ::GetTickCount64();
    for (Reply& reply : effects.replies) replies_.Push(now + reply.delayMs, std::move(reply.bytes));
}

void Simulator::ConsoleLoop(HANDLE input) noexcept {
    try {
        std::string line;
        bool tooLong = false;
        char buffer[512];
        for (;;) {
            DWORD got = 0;
            // A failed read or zero bytes, the end of input, ends the loop.
            if (!::ReadFile(input, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
            for (DWORD i = 0; i < got; ++i) {
                const char c = buffer[i];
                if (c == '\n') {
                    if (tooLong) {
                        (void)console_.Write("ERR line longer than " +
                                             std::to_string(kMaxControlLine) + " characters");
                    } else if (RunControlLine(line)) {
                        return;  // quit
                    }
                    line.clear();
                    tooLong = false;
                } else if (c != '\r') {
                    if (line.size() < kMaxControlLine) {
                        line.push_back(c);
                    } else {
                        tooLong = true;
                    }
                }
            }
        }
        // Input that ends without a final newline still runs its last line, unless that line was
        // too long.
        if (!line.empty() && !tooLong && RunControlLine(line)) return;  // a last unended line
        Event("control input closed");
    } catch (...) {
        Event("control loop stopped: out of memory");
    }
}

bool Simulator::RunControlLine(const std::string& line) {
    ControlResult result;
    {
        std::lock_guard<std::mutex> hold(lock_);
        result = RunControlCommand(line, model_);
        Publish(std::move(result.effects));
        // The command layer only asks for the picture; the save needs the receipts folder, so its
        // outcome becomes the reply here.
        if (result.saveReceipt) result.reply = SaveCurrentReceipt(result.receiptPath);
        if (!result.reply.empty()) (void)console_.Write(result.reply);
    }
    // A true result also makes ConsoleLoop return and stop reading.
    if (result.quit) ::SetEvent(stopEvent_);
    return result.quit;
}

std::string Simulator::SaveCurrentReceipt(const std::string& path) {
    // Neither a typed path nor a receipts folder leaves nowhere to write.
    if (path.empty() && receipts_.Empty()) return "ERR usage: receipt PATH (or start with --receipts DIR)";
    bool ok = false;
    // A typed path wins over the folder's next file name.
    const std::string outcome = SaveReceipt(model_.CurrentReceipt(), path.empty() ? receipts_.NextPath() : path, ok);
    return (ok ? "OK " : "ERR ") + outcome;
}

// Nothing may escape a noexcept function, so a failure while flushing is dropped.
void Simulator::FlushJournal() noexcept {
    try {
        std::lock_guard<std::mutex> hold(lock_);
        Publish(model_.FlushJournal());
    } catch (...) {
    }
}

}  // namespace printersim
