#pragma once
// The running simulator: the model under one lock, the serial loop that feeds it the host's
// bytes and sends its answers, and the console loop that runs control commands.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "LineWriter.h"
#include "PrinterModel.h"
#include "ReceiptFiles.h"
#include "ReplyQueue.h"
#include "SerialPort.h"

namespace printersim {

class Simulator {
public:
    // `journal` may be null: receipt lines then go to the console as "EVENT print ..." lines.
    // `receipts` may be empty: no pictures at the cuts.
    Simulator(SerialPort& port, LineWriter& console, LineWriter* journal, std::string receipts,
              HANDLE stopEvent) noexcept
        : port_(port), console_(console), journal_(journal), receipts_(std::move(receipts)),
          stopEvent_(stopEvent) {}

    // Runs until Stop(); each read waits at most the port's read time-out.
    void SerialLoop() noexcept;
    // Runs until the control input ends or "quit", which sets the stop event.
    void ConsoleLoop(HANDLE input) noexcept;
    void Stop() noexcept { stopping_ = true; }
    // Writes the unfinished receipt line.
    void FlushJournal() noexcept;

private:
    // True for "quit".
    bool RunControlLine(const std::string& line);
    // Shows events and journal lines and queues replies; called with lock_ held, so what
    // the two threads print keeps the model's order.
    void Publish(Effects&& effects);
    void SendDueReplies();
    // The reply to "receipt [PATH]"; called with lock_ held.
    std::string SaveCurrentReceipt(const std::string& path);
    void Event(const std::string& text) { (void)console_.Write("EVENT " + text); }

    SerialPort& port_;
    LineWriter& console_;
    LineWriter* journal_;
    ReceiptFolder receipts_;
    HANDLE stopEvent_;
    std::atomic<bool> stopping_{false};
    std::mutex lock_;
    PrinterModel model_;
    ReplyQueue replies_;
};

}  // namespace printersim
