#pragma once
// LptApi.dll: ESC/POS printers on a parallel port. Exported undecorated (__stdcall) by name.
//
// Port index: Lpt_GetIndex maps "LPTn" or "\\.\LPTn" (any case, n = 1..255) to n; any other
// name gives 0, an index no call accepts. One open handle per index.
// Lpt_OpenPort on an index already open keeps that handle and its settings and succeeds;
// opens are counted, and the handle is closed by the Lpt_ClosePort that matches the last
// of them (two users of one printer share its port). Lpt_ClosePort gives nonzero when it
// dropped an open, 0 for an index that was not open.
// A close waits for a transfer still running on the same index.
// Time-outs are milliseconds a whole write or read may take (a read returns what came within
// it); negative ones are refused. Until Lpt_SetDeviceOption a port keeps 3000 ms for writes
// and 1000 ms for reads. Results: nonzero for success, zero for failure; write and read return
// bytes transferred, 0 for a null buffer or a count below 1.
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

int WINAPI Lpt_GetIndex(const char* portName);
int WINAPI Lpt_OpenPort(int index);
int WINAPI Lpt_SetDeviceOption(int index, int outputTimeout, int inputTimeout);
int WINAPI Lpt_WritePort(int index, const BYTE* buffer, int count);
int WINAPI Lpt_ReadPort(int index, BYTE* buffer, int count);
int WINAPI Lpt_ClosePort(int index);

#ifdef __cplusplus
}
#endif
