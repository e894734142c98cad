#pragma once
// UsbApi.dll: ESC/POS printers on USB. Exported undecorated (__stdcall) by name.
//
// Port index n (1..255) is the n-th present device interface of the USB printer class
// (GUID_DEVINTERFACE_USBPRINT) in the order the system lists them. One open handle per index.
// Usb_OpenPort on an index already open keeps that handle and its settings and succeeds;
// opens are counted, and the handle is closed by the Usb_ClosePort that matches the last
// of them (two users of one printer share its port). Usb_ClosePort gives nonzero when it
// dropped an open, 0 for an index that was not open.
// A close waits for a transfer still running on the same index.
// Time-outs are milliseconds a whole write or read may take (a read returns what came within
// it); negative ones are refused. Until Usb_SetDeviceOption a port keeps 3000 ms for writes
// and 1000 ms for reads. Results: nonzero for success, zero for failure; write and read return
// bytes transferred, 0 for a null buffer or a count below 1.
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

int WINAPI Usb_OpenPort(int index);
int WINAPI Usb_SetDeviceOption(int index, int outputTimeout, int inputTimeout);
int WINAPI Usb_WritePort(int index, const BYTE* buffer, int count);
int WINAPI Usb_ReadPort(int index, BYTE* buffer, int count);
int WINAPI Usb_ClosePort(int index);

#ifdef __cplusplus
}
#endif
