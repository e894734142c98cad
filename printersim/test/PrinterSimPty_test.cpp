// PrinterSim.exe on a real Win32 serial handle: the fixture printersim_up runs it on COM11,
// the far end of a socat pty pair, with its control input on a fifo. The test plays the
// host on COM12: it kicks the drawer, asks DLE EOT 1, prints a barcode and cuts, and steers
// the simulator by hand.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimulatorControl.h"
#include "unique_resource.h"

namespace {

using Bytes = std::vector<BYTE>;

const Bytes kKick = {0x1B, 0x70, 0x00, 0xE0, 0xF0};
const Bytes kStatusRequest = {0x10, 0x04, 0x01};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class SimulatorOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string problem = simulator_.Connect();
        ASSERT_EQ(problem, "");
        port_.reset(::CreateFileA("\\\\.\\COM12", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(port_) << "COM12 does not open (error " << ::GetLastError()
                           << "): is the fixture printersim_up in place?";
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = 50;
        timeouts.ReadTotalTimeoutConstant = 2000;
        timeouts.WriteTotalTimeoutConstant = 1000;
        ASSERT_TRUE(::SetCommTimeouts(port_.get(), &timeouts));
        ASSERT_TRUE(::PurgeComm(port_.get(), PURGE_RXCLEAR | PURGE_TXCLEAR));
    }

    std::string Control(const std::string& command) { return simulator_.Control(command); }
    std::string WaitFor(const std::string& prefix) { return simulator_.WaitFor(prefix); }
    std::string Journal() const { return simulator_.Journal(); }

    void Send(const Bytes& bytes) {
        DWORD written = 0;
        EXPECT_TRUE(::WriteFile(port_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        EXPECT_EQ(written, bytes.size());
    }

    // What the printer answers within the read time-out.
    Bytes Receive() {
        Bytes bytes(8);
        DWORD got = 0;
        EXPECT_TRUE(::ReadFile(port_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr));
        bytes.resize(got);
        return bytes;
    }

    Bytes Status() {
        Send(kStatusRequest);
        return Receive();
    }

private:
    printersim::SimulatorControl simulator_;
    unique_file port_;
};

TEST_F(SimulatorOnPty, KickOpensTheDrawerAndTheStatusFollowsIt) {
    ASSERT_EQ(Control("close 1"), "OK drawer 1 closed");
    ASSERT_EQ(Control("wiring open-reads-1"), "OK wiring open-reads-1");
    (void)Control("pulses");  // forget earlier pulses
    EXPECT_EQ(Status(), Bytes{0x12}) << "closed drawer: bit 2 clear";

    Send({'T', 'h', 'a', 'n', 'k', 's', '\n'});
    Send(kKick);
    EXPECT_EQ(WaitFor("EVENT pulse"), "EVENT pulse pin=2 ms=448 drawer=1 open");
    EXPECT_EQ(Control("pulses"), "OK 1 pulses | PULSE pin=2 ms=448");
    EXPECT_EQ(Status(), Bytes{0x16}) << "open drawer: bit 2 set";

    EXPECT_EQ(Control("close 1"), "OK drawer 1 closed");
    EXPECT_EQ(Status(), Bytes{0x12}) << "closed by hand: bit 2 clear again";
    EXPECT_TRUE(EndsWith(Journal(), "Thanks\r\n")) << Journal();
}

TEST_F(SimulatorOnPty, BarcodeArrivesAsItsJournalLineAndTheCutAsAPicture) {
    // GS h 63, GS w 2, GS H 2, then CODE128 by GS k function B.
    Send({0x1D, 'h', 63, 0x1D, 'w', 2, 0x1D, 'H', 2, 0x1D, 'k', 73, 7, '{', 'C', 0x0C, '"', '{', 'A', '8'});
    // The answer comes after the model took everything before it, journal line included.
    EXPECT_EQ(Status().size(), 1u);
    const std::string line = "barcode CODE128 h=63 w=2 hri=below {C\\x0c\"{A8\r\n";
    EXPECT_TRUE(EndsWith(Journal(), line)) << Journal();

    const std::string path = printersim::SimulatorControl::FixturePath("asked.bmp");
    const std::string reply = Control("receipt " + path);
    EXPECT_EQ(reply.rfind("OK receipt " + path + " 576x", 0), 0u) << reply;

    Send({0x1D, 'V', 0});
    // "EVENT receipt Z:\...\receipts\receipt-NNN.bmp 576xH": the picture asked for above.
    const std::string saved = WaitFor("EVENT receipt ");
    EXPECT_NE(saved.find("\\receipts\\receipt-"), std::string::npos) << saved;
    EXPECT_TRUE(EndsWith(saved, reply.substr(reply.rfind(' ')))) << saved << " after " << reply;

    const std::string next = Control("receipt");
    EXPECT_TRUE(EndsWith(next, " 576x30")) << "after the cut the receipt is empty: " << next;
    EXPECT_NE(next.substr(3), saved.substr(6)) << "a file of its own";
}

}  // namespace
