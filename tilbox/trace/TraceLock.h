#pragma once
// TraceLock: one lock for the whole process, held for each complete trace line so lines of
// different threads and different service objects never interleave. Innermost lock: nothing
// else is taken while it is held.

namespace tilbox {

class TraceLockGuard {
public:
    TraceLockGuard() noexcept;
    ~TraceLockGuard();
    TraceLockGuard(const TraceLockGuard&) = delete;
    TraceLockGuard& operator=(const TraceLockGuard&) = delete;
};

}  // namespace tilbox
