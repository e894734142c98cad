#pragma once
// Replies waiting for their time ("delay <ms>"): in due order, those due together in the
// order they were made. Safe to use from the serial and the console thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace printersim {

class ReplyQueue {
public:
    void Push(uint64_t dueMs, std::vector<uint8_t> bytes);
    std::vector<std::vector<uint8_t>> TakeDue(uint64_t nowMs);

private:
    std::mutex lock_;
    std::multimap<uint64_t, std::vector<uint8_t>> waiting_;
};

}  // namespace printersim
