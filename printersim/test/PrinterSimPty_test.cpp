// PrinterSim.exe on a real Win32 serial handle: the fixture printersim_up runs it on COM11,
// the far end of a socat pty pair, with its control input on a fifo. The test plays the
// host on COM12: it kicks the drawer, asks DLE EOT 1, and steers the simulator by hand.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unique_resource.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr DWORD kWaitMs = 10000;  // a bound for a failing run, not a timing under test
const Bytes kKick = {0x1B, 0x70, 0x00, 0xE0, 0xF0};
const Bytes kStatusRequest = {0x10, 0x04, 0x01};

// The fixture's folder as a Windows path.
std::string SimPath(const char* name) {
    const char* dir = std::getenv("PRINTERSIM_DIR");
    std::string path = std::string("Z:") + (dir ? dir : "") + "/" + name;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

class SimulatorOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("PRINTERSIM_DIR"), nullptr) << "PRINTERSIM_DIR is not set";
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

        control_.reset(::CreateFileA(SimPath("control").c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(control_) << "control fifo " << SimPath("control") << ": error " << ::GetLastError();
        output_.reset(::CreateFileA(SimPath("sim.out").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(output_) << "simulator output " << SimPath("sim.out") << ": error " << ::GetLastError();
        ASSERT_NE(::SetFilePointer(output_.get(), 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    }

    // Sends a control command; returns its reply line, keeping the events before it.
    std::string Control(const std::string& command) {
        const std::string line = command + "\n";
        DWORD written = 0;
        EXPECT_TRUE(::WriteFile(control_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
            << "control write error " << ::GetLastError();
        return NextLine([](const std::string& l) { return l.rfind("OK", 0) == 0 || l.rfind("ERR", 0) == 0; });
    }

    // The next simulator line starting with `prefix`, or "" after kWaitMs.
    std::string WaitFor(const std::string& prefix) {
        return NextLine([&prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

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

    std::string Journal() {
        unique_file file(::CreateFileA(SimPath("journal.txt").c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
        if (!file) return "(no journal, error " + std::to_string(::GetLastError()) + ")";
        std::string text(65536, '\0');
        DWORD got = 0;
        (void)::ReadFile(file.get(), &text[0], static_cast<DWORD>(text.size()), &got, nullptr);
        text.resize(got);
        return text;
    }

private:
    template <typename Wanted>
    std::string NextLine(Wanted wanted) {
        const ULONGLONG end = ::GetTickCount64() + kWaitMs;
        for (;;) {
            const size_t newline = pending_.find('\n');
            if (newline != std::string::npos) {
                const std::string line = pending_.substr(0, newline);
                pending_.erase(0, newline + 1);
                if (wanted(line)) return line;
                continue;
            }
            if (::GetTickCount64() > end) return "";
            char buffer[1024];
            DWORD got = 0;
            if (::ReadFile(output_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
                pending_.append(buffer, got);
            } else {
                ::Sleep(20);
            }
        }
    }

    unique_file port_;
    unique_file control_;
    unique_file output_;
    std::string pending_;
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
    EXPECT_EQ(Journal(), "Thanks\r\n");
}

}  // namespace
