#pragma once
// PortLock: one lock for the whole module around every drawer kick and status query, so a
// status request never falls between a kick's bytes and its pulse. It exists from the first
// service object to the last.
namespace tilbox {

class PortLock {
public:
    static void AddUser() noexcept;     // in each service object's construction
    static void RemoveUser() noexcept;  // in its final release; the last one destroys the lock
    static bool Exists() noexcept;

    // Holds the lock for a scope.
    class Hold {
    public:
        Hold() noexcept;
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

}  // namespace tilbox
