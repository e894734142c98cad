/*
 * Tests ApplyLineSettings on a DCB filled with marker bytes, as a driver might hand it over. One
 * table lists valid code sets with the DCB values each must produce, and every case checks the
 * fields the codes cover, the fields that must stay off and three driver fields that must survive.
 * A second table lists invalid code sets and checks that each is refused with every byte of the
 * DCB unchanged.
 */
#include "CommSettings.h"

#include <cstring>

#include <gtest/gtest.h>

namespace commapi {

// Found by argument lookup, so gtest prints the settings too.
std::ostream& operator<<(std::ostream& out, const LineSettings& s) {
    return out << s.baudRate << " baud, " << s.bitLength << " bits, parity " << s.parity
               << ", stop " << s.stopBit << ", handshake " << s.handShake;
}

namespace {

// A DCB as a driver hands it over, with fields the codes do not cover set to marker values.
DCB DriverDcb() {
    DCB dcb;
    // 0xA5 in every byte makes any field left unset differ from the expected values, and lets the
    // refusal test compare the whole struct byte for byte.
    std::memset(&dcb, 0xA5, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    dcb.XonLim = 2048;
    dcb.XoffLim = 512;
    dcb.EofChar = 0x1A;
    return dcb;
}

// The expected DCB values for one input; baud rate and data bits are checked against the input
// itself.
struct DcbCase {
    LineSettings in;
    BYTE parity;
    BYTE stopBits;
    bool xonXoff;
    bool ctsFlow;
    DWORD rtsControl;
    bool dsrFlow;
    DWORD dtrControl;
};

class LineSettingsTable : public ::testing::TestWithParam<DcbCase> {};

TEST_P(LineSettingsTable, FillsTheDcb) {
    const DcbCase& c = GetParam();
    DCB dcb = DriverDcb();
    ASSERT_TRUE(ApplyLineSettings(c.in, dcb)) << c.in;
    SCOPED_TRACE(::testing::Message() << c.in);
    EXPECT_EQ(dcb.BaudRate, static_cast<DWORD>(c.in.baudRate));
    EXPECT_EQ(dcb.ByteSize, c.in.bitLength);
    EXPECT_EQ(dcb.Parity, c.parity);
    // fParity is expected on for odd, even, mark and space parity, and off only for none.
    EXPECT_EQ(dcb.fParity, c.parity != NOPARITY ? 1u : 0u);
    EXPECT_EQ(dcb.StopBits, c.stopBits);
    EXPECT_EQ(dcb.fOutX, c.xonXoff ? 1u : 0u);
    EXPECT_EQ(dcb.fInX, c.xonXoff ? 1u : 0u);
    EXPECT_EQ(dcb.XonChar, 0x11);
    EXPECT_EQ(dcb.XoffChar, 0x13);
    EXPECT_EQ(dcb.fOutxCtsFlow, c.ctsFlow ? 1u : 0u);
    EXPECT_EQ(dcb.fRtsControl, c.rtsControl);
    EXPECT_EQ(dcb.fOutxDsrFlow, c.dsrFlow ? 1u : 0u);
    EXPECT_EQ(dcb.fDtrControl, c.dtrControl);
    // Nothing may stop a transfer or alter the bytes.
    EXPECT_EQ(dcb.fBinary, 1u);
    EXPECT_EQ(dcb.fAbortOnError, 0u);
    EXPECT_EQ(dcb.fNull, 0u);
    EXPECT_EQ(dcb.fErrorChar, 0u);
    EXPECT_EQ(dcb.fDsrSensitivity, 0u);
    // The driver's own fields stay.
    EXPECT_EQ(dcb.XonLim, 2048);
    EXPECT_EQ(dcb.XoffLim, 512);
    EXPECT_EQ(dcb.EofChar, 0x1A);
}

// Taken together the cases use each parity code 0..4, each stop code 1, 2 and 15, and each
// handshake code 0..3 at least once.
INSTANTIATE_TEST_SUITE_P(
    Codes, LineSettingsTable,
    ::testing::Values(
        DcbCase{{9600, 8, 0, 1, 0}, NOPARITY, ONESTOPBIT, false, false, RTS_CONTROL_ENABLE, false,
                DTR_CONTROL_ENABLE},
        DcbCase{{19200, 7, 1, 2, 1}, ODDPARITY, TWOSTOPBITS, true, false, RTS_CONTROL_ENABLE,
                false, DTR_CONTROL_ENABLE},
        DcbCase{{38400, 5, 2, 15, 2}, EVENPARITY, ONE5STOPBITS, false, true,
                RTS_CONTROL_HANDSHAKE, false, DTR_CONTROL_ENABLE},
        DcbCase{{115200, 6, 3, 1, 3}, MARKPARITY, ONESTOPBIT, false, false, RTS_CONTROL_ENABLE,
                true, DTR_CONTROL_HANDSHAKE},
        DcbCase{{4800, 8, 4, 2, 0}, SPACEPARITY, TWOSTOPBITS, false, false, RTS_CONTROL_ENABLE,
                false, DTR_CONTROL_ENABLE},
        // a rate the driver knows by number only is passed on as is
        DcbCase{{250000, 8, 0, 1, 0}, NOPARITY, ONESTOPBIT, false, false, RTS_CONTROL_ENABLE,
                false, DTR_CONTROL_ENABLE}));

class UnknownLineSettings : public ::testing::TestWithParam<LineSettings> {};

TEST_P(UnknownLineSettings, AreRefusedAndLeaveTheDcbAlone) {
    const DCB before = DriverDcb();
    DCB dcb = before;
    EXPECT_FALSE(ApplyLineSettings(GetParam(), dcb)) << GetParam();
    EXPECT_EQ(std::memcmp(&dcb, &before, sizeof dcb), 0) << GetParam();
}

// Each case moves one code just outside its range: baud 0 or negative, data bits 4 or 9, parity -1
// or 5, stop codes 0, 3, 14 and 16 next to the accepted ones, and handshake -1 or 4.
INSTANTIATE_TEST_SUITE_P(
    Codes, UnknownLineSettings,
    ::testing::Values(LineSettings{0, 8, 0, 1, 0}, LineSettings{-9600, 8, 0, 1, 0},
                      LineSettings{9600, 4, 0, 1, 0}, LineSettings{9600, 9, 0, 1, 0},
                      LineSettings{9600, 8, -1, 1, 0}, LineSettings{9600, 8, 5, 1, 0},
                      LineSettings{9600, 8, 0, 0, 0}, LineSettings{9600, 8, 0, 3, 0},
                      LineSettings{9600, 8, 0, 14, 0}, LineSettings{9600, 8, 0, 16, 0},
                      LineSettings{9600, 8, 0, 1, -1}, LineSettings{9600, 8, 0, 1, 4}));

}  // namespace
}  // namespace commapi
