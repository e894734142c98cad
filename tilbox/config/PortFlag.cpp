/*
 * Holds the port family in one atomic, so threads read and write it without a lock.
 */
#include "PortFlag.h"

#include <atomic>

namespace tilbox {
namespace {
std::atomic<int> g_portFlag{0};
}

int ModulePortFlag() noexcept { return g_portFlag.load(); }
void SetModulePortFlag(int flag) noexcept { g_portFlag.store(flag); }

}  // namespace tilbox
