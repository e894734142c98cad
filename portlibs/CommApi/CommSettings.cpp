/*
 * Checks the serial line settings of Com_SetDeviceOption and, only when every code is known,
 * writes them into a DCB. All checks run before any field is written, so a refused call leaves the
 * DCB as it came. Stop-bit codes go through a lookup, while parity codes are stored as they are.
 * The handshake code picks one flow control and holds RTS and DTR on when their handshake is not
 * chosen.
 */
#include "CommSettings.h"

namespace commapi {
namespace {

constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

enum HandShake { kNone = 0, kXonXoff = 1, kRtsCts = 2, kDtrDsr = 3 };

// Codes other than 1, 2 and 15 give false and leave `code` unwritten.
bool StopBitsCode(int stopBit, BYTE& code) noexcept {
    switch (stopBit) {
        case 1: code = ONESTOPBIT; return true;
        case 2: code = TWOSTOPBITS; return true;
        case 15: code = ONE5STOPBITS; return true;
        default: return false;
    }
}

}  // namespace

bool ApplyLineSettings(const LineSettings& settings, DCB& dcb) noexcept {
    BYTE stopBits = 0;
    // Example: {9600, 8, 0, 15, 0} passes with one and a half stop bits, while a stop code of 3
    // fails here before dcb is touched.
    if (settings.baudRate <= 0 || settings.bitLength < 5 || settings.bitLength > 8 ||
        settings.parity < NOPARITY || settings.parity > SPACEPARITY ||
        !StopBitsCode(settings.stopBit, stopBits) || settings.handShake < kNone ||
        settings.handShake > kDtrDsr) {
        return false;
    }

    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = static_cast<DWORD>(settings.baudRate);
    dcb.ByteSize = static_cast<BYTE>(settings.bitLength);
    dcb.Parity = static_cast<BYTE>(settings.parity);  // the codes are those of NOPARITY..SPACEPARITY
    dcb.StopBits = stopBits;
    dcb.fBinary = TRUE;
    dcb.fParity = settings.parity != NOPARITY;
    // The printer may answer at any time: no line condition may stop the transfer or drop bytes.
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDsrSensitivity = FALSE;

    const int handShake = settings.handShake;
    dcb.fOutX = dcb.fInX = handShake == kXonXoff;
    dcb.XonChar = kXon;
    dcb.XoffChar = kXoff;
    dcb.fOutxCtsFlow = handShake == kRtsCts;
    dcb.fRtsControl = handShake == kRtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutxDsrFlow = handShake == kDtrDsr;
    dcb.fDtrControl = handShake == kDtrDsr ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
    return true;
}

}  // namespace commapi
