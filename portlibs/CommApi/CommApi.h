#pragma once
// CommApi.dll: ESC/POS printers on a serial port. Exported undecorated (__stdcall) by name.
//
// Port index: Com_GetIndex maps "COMn" or "\\.\COMn" (any case, n = 1..255) to n; any other
// name gives 0, an index no call accepts. One open handle per index.
// Com_OpenPort on an index already open keeps that handle and its settings and succeeds;
// opens are counted, and the handle is closed by the Com_ClosePort that matches the last
// of them (two users of one printer share its port). Com_ClosePort gives nonzero when it
// dropped an open, 0 for an index that was not open.
// A close waits for a transfer still running on the same index.
//
// Com_SetDeviceOption encodings:
//   baudRate   bits per second (e.g. 9600, 38400), passed to the driver as is
//   bitLength  data bits, 5..8
//   parity     0 none, 1 odd, 2 even, 3 mark, 4 space
//   stopBit    1 one stop bit, 2 two stop bits, 15 one and a half
//   handShake  0 none, 1 XON/XOFF, 2 RTS/CTS, 3 DTR/DSR
//   outputBuf, inputBuf  driver queue sizes in bytes (0 leaves the driver's choice)
//   outputTimeout, inputTimeout  milliseconds a whole write or read may take; a read returns
//                what came within its time-out, and with 0 what is already buffered
// Any other code, or a negative number, gives 0 and leaves the port as it was. A setting the
// driver refuses gives 0 too; the settings applied before it stay. Until the first
// accepted call a port keeps 3000 ms for writes and 1000 ms for reads.
// Results: nonzero for success, zero for failure; write and read return bytes transferred,
// 0 for a null buffer or a count below 1.
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

int WINAPI Com_GetIndex(const char* portName);
int WINAPI Com_OpenPort(int index);
int WINAPI Com_SetDeviceOption(int index, int baudRate, int bitLength, int parity, int stopBit,
                               int handShake, int outputBuf, int inputBuf, int outputTimeout,
                               int inputTimeout);
int WINAPI Com_WritePort(int index, const BYTE* buffer, int count);
int WINAPI Com_ReadPort(int index, BYTE* buffer, int count);
int WINAPI Com_ClosePort(int index);

#ifdef __cplusplus
}
#endif
