#pragma once
// The port family is held once for the whole module: the latest OpenService in the process
// chooses the port library of every service object in it.
namespace tilbox {

enum PortFamily : int { kSerialPort = 0, kParallelPort = 1, kUsbPort = 2 };

int ModulePortFlag() noexcept;
void SetModulePortFlag(int flag) noexcept;

}  // namespace tilbox
