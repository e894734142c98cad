/*
 * Keeps replies in a mutex-guarded multimap keyed by due time. TakeDue removes and returns every
 * reply that is due, ordered by key and then by arrival.
 */
#include "ReplyQueue.h"

#include <utility>

namespace printersim {

void ReplyQueue::Push(uint64_t dueMs, std::vector<uint8_t> bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    waiting_.emplace(dueMs, std::move(bytes));  // after any equal key: arrival order kept
}

std::vector<std::vector<uint8_t>> ReplyQueue::TakeDue(uint64_t nowMs) {
    std::vector<std::vector<uint8_t>> due;
    std::lock_guard<std::mutex> hold(lock_);
    // upper_bound includes replies due exactly at nowMs.
    const auto end = waiting_.upper_bound(nowMs);
    for (auto it = waiting_.begin(); it != end; ++it) due.push_back(std::move(it->second));
    waiting_.erase(waiting_.begin(), end);
    return due;
}

}  // namespace printersim
