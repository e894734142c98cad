// CommApi.dll and LptApi.dll on a real Win32 serial handle: a socat pty pair that the fixture
// test portlibs_pty_up maps to COM7 and LPT7 (one end) and COM8 (the other end) in the prefix.
// The test plays the printer on COM8 with plain Win32 calls.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CommApi.h"
#include "PortApi.h"
#include "unique_resource.h"

namespace {

using Bytes = std::vector<BYTE>;
using Clock = std::chrono::steady_clock;

constexpr int kPortIndex = 7;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kReadTimeoutMs = 300;
const Bytes kKick = {0x1B, 0x70, 0x00, 0xE0, 0xF0};
const Bytes kStatusRequest = {0x10, 0x04, 0x01};

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The printer's end of the cable.
class FarEnd {
public:
    bool Open() {
        file_.reset(::CreateFileA("\\\\.\\COM8", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
        if (!file_) return false;
        // A read ends 50 ms after the last byte, or after 300 ms when none comes.
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = 50;
        timeouts.ReadTotalTimeoutConstant = 300;
        timeouts.WriteTotalTimeoutConstant = 1000;
        return ::SetCommTimeouts(file_.get(), &timeouts) &&
               ::PurgeComm(file_.get(), PURGE_RXCLEAR | PURGE_TXCLEAR);
    }

    void Write(const Bytes& bytes) {
        DWORD written = 0;
        EXPECT_TRUE(::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            << "far end write error " << ::GetLastError();
        EXPECT_EQ(written, bytes.size());
    }

    // Up to `count` bytes: what comes in one burst.
    Bytes Read(size_t count) {
        Bytes bytes(count);
        DWORD got = 0;
        EXPECT_TRUE(::ReadFile(file_.get(), bytes.data(), static_cast<DWORD>(count), &got, nullptr))
            << "far end read error " << ::GetLastError();
        bytes.resize(got);
        return bytes;
    }

private:
    unique_file file_;
};

struct PtyPort {
    const PortApi* api;
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const PtyPort& port) { return out << port.name; }

// The port under test opened the way the service opens it: name lookup, open, options.
class PortOverPty : public ::testing::TestWithParam<PtyPort> {
protected:
    void SetUp() override {
        ASSERT_TRUE(far_.Open()) << "COM8 does not open (error " << ::GetLastError()
                                 << "): is the pty fixture portlibs_pty_up in place?";
        ASSERT_EQ(api_.getIndex(GetParam().name), kPortIndex);
        ASSERT_NE(api_.open(kPortIndex), 0) << GetParam().name << " does not open";
        ASSERT_NE(api_.setTimeouts(kPortIndex, kWriteTimeoutMs, kReadTimeoutMs), 0);
    }
    void TearDown() override { api_.close(kPortIndex); }

    int Write(const Bytes& bytes) {
        return api_.write(kPortIndex, bytes.data(), static_cast<int>(bytes.size()));
    }

    const PortApi& api_ = *GetParam().api;
    FarEnd far_;
};

TEST_P(PortOverPty, KickArrivesWhole) {
    EXPECT_EQ(Write(kKick), 5);
    EXPECT_EQ(far_.Read(8), kKick);
}

TEST_P(PortOverPty, StatusRequestGetsItsReply) {
    ASSERT_EQ(Write(kStatusRequest), 3);
    ASSERT_EQ(far_.Read(8), kStatusRequest);
    far_.Write({0x12});
    BYTE reply = 0;
    EXPECT_EQ(api_.read(kPortIndex, &reply, 1), 1);
    EXPECT_EQ(reply, 0x12);
}

TEST_P(PortOverPty, WriteDropsAStaleReply) {
    far_.Write({0xAA});  // a reply that came after its read had given up
    ::Sleep(50);         // let it reach the port's input
    ASSERT_EQ(Write(kStatusRequest), 3);
    ASSERT_EQ(far_.Read(8), kStatusRequest);
    far_.Write({0x12});
    BYTE reply = 0;
    EXPECT_EQ(api_.read(kPortIndex, &reply, 1), 1);
    EXPECT_EQ(reply, 0x12) << "the stale byte was read as the answer";
}

TEST_P(PortOverPty, ReadWaitsForALateReply) {
    ASSERT_NE(api_.setTimeouts(kPortIndex, kWriteTimeoutMs, 3000), 0);
    std::thread printer([this] {
        ::Sleep(150);
        far_.Write({0x16});
    });
    BYTE reply = 0;
    const int got = api_.read(kPortIndex, &reply, 1);
    printer.join();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(reply, 0x16);
}

TEST_P(PortOverPty, ReadReturnsWhatCameWithinTheTimeout) {
    far_.Write({0x01, 0x02});
    BYTE reply[4] = {};
    const auto start = Clock::now();
    EXPECT_EQ(api_.read(kPortIndex, reply, 4), 2);
    std::printf("%s: 2 of 4 bytes, time-out %d ms, returned after %lld ms\n", GetParam().name,
                kReadTimeoutMs, MillisecondsSince(start));
    EXPECT_EQ(reply[0], 0x01);
    EXPECT_EQ(reply[1], 0x02);
}

TEST_P(PortOverPty, ReadWithoutReplyGivesZero) {
    BYTE reply = 0xEE;
    const auto start = Clock::now();
    EXPECT_EQ(api_.read(kPortIndex, &reply, 1), 0);
    std::printf("%s: no reply, time-out %d ms, returned after %lld ms\n", GetParam().name,
                kReadTimeoutMs, MillisecondsSince(start));
}

// Two users of one printer (two drawers) each open its port and close it again: the port
// stays open until the last of them closes.
TEST_P(PortOverPty, OpensAreCountedAndTheLastCloseEndsThePort) {
    ASSERT_NE(api_.open(kPortIndex), 0);
    EXPECT_EQ(Write(kKick), 5) << "after the second open";
    EXPECT_EQ(far_.Read(8), kKick);

    EXPECT_NE(api_.close(kPortIndex), 0) << "close of the second user";
    EXPECT_EQ(Write(kStatusRequest), 3) << "the first user lost the port";
    EXPECT_EQ(far_.Read(8), kStatusRequest);

    EXPECT_NE(api_.close(kPortIndex), 0) << "close of the first user";
    EXPECT_EQ(Write(kKick), 0) << "after the last close";
    EXPECT_EQ(far_.Read(8), Bytes{}) << "bytes went out after close";
    EXPECT_EQ(api_.close(kPortIndex), 0) << "a close more than the opens";

    ASSERT_NE(api_.open(kPortIndex), 0) << "open after close";
    EXPECT_EQ(Write(kStatusRequest), 3);
    EXPECT_EQ(far_.Read(8), kStatusRequest);
}

// A close that comes while a read waits lets the read finish first: the handle is never
// pulled from under it, and a reply that comes after the close was asked for is still taken.
TEST_P(PortOverPty, CloseWaitsForARunningRead) {
    ASSERT_NE(api_.setTimeouts(kPortIndex, kWriteTimeoutMs, 5000), 0);
    int got = -1;
    BYTE reply = 0;
    std::thread service([&] { got = api_.read(kPortIndex, &reply, 1); });
    ::Sleep(300);  // the read is waiting by now
    std::thread printer([this] {
        ::Sleep(300);
        far_.Write({0x16});
    });
    const int closed = api_.close(kPortIndex);
    service.join();
    printer.join();
    EXPECT_NE(closed, 0);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(reply, 0x16);
}

TEST_P(PortOverPty, NullBufferOrBadCountMovesNothing) {
    BYTE buffer[4] = {};
    EXPECT_EQ(api_.write(kPortIndex, nullptr, 5), 0);
    EXPECT_EQ(api_.write(kPortIndex, buffer, -1), 0);
    EXPECT_EQ(api_.write(kPortIndex, buffer, 0), 0);
    EXPECT_EQ(far_.Read(8), Bytes{});

    far_.Write({0x12});
    EXPECT_EQ(api_.read(kPortIndex, nullptr, 1), 0);
    EXPECT_EQ(api_.read(kPortIndex, buffer, -1), 0);
    EXPECT_EQ(api_.read(kPortIndex, buffer, 0), 0);
    EXPECT_EQ(api_.read(kPortIndex, buffer, 1), 1) << "the reply was taken by a refused read";
    EXPECT_EQ(buffer[0], 0x12);
}

TEST_P(PortOverPty, NegativeTimeoutsAreRefused) {
    EXPECT_EQ(api_.setTimeouts(kPortIndex, -1, kReadTimeoutMs), 0);
    EXPECT_EQ(api_.setTimeouts(kPortIndex, kWriteTimeoutMs, -1), 0);
    EXPECT_EQ(Write(kKick), 5) << "the port still works";
    EXPECT_EQ(far_.Read(8), kKick);
}

INSTANTIATE_TEST_SUITE_P(Ports, PortOverPty,
                         ::testing::Values(PtyPort{&kCommApi, "COM7"}, PtyPort{&kLptApi, "LPT7"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Com_SetDeviceOption on an open port: known codes reach the driver, unknown ones are refused
// and leave the port as it was.
struct OptionCase {
    int baudRate, bitLength, parity, stopBit, handShake, outputBuf, inputBuf, outputTimeout,
        inputTimeout;
    bool accepted;
};

std::ostream& operator<<(std::ostream& out, const OptionCase& c) {
    return out << c.baudRate << "," << c.bitLength << "," << c.parity << "," << c.stopBit << ","
               << c.handShake << " buffers " << c.outputBuf << "/" << c.inputBuf
               << " time-outs " << c.outputTimeout << "/" << c.inputTimeout;
}

class ComOptionsOverPty : public ::testing::TestWithParam<OptionCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(far_.Open()) << "COM8 does not open: is the pty fixture in place?";
        ASSERT_NE(Com_OpenPort(kPortIndex), 0);
    }
    void TearDown() override { Com_ClosePort(kPortIndex); }

    FarEnd far_;
};

// 32-bit Wine under qemu-user loses a pty's parity bits between setting and reading back the
// line settings (Wine then reports EINVAL), now for one row, now for another: a gap of the
// emulation, not of CommApi. The 64-bit build and a native 32-bit Wine test these rows.
bool PtyParityUnreliable() {
    return std::getenv("I386_EMULATION") != nullptr && sizeof(void*) == 4;
}

TEST_P(ComOptionsOverPty, AreAcceptedOrRefused) {
    const OptionCase& c = GetParam();
    if (c.parity != 0 && c.accepted && PtyParityUnreliable())
        GTEST_SKIP() << "parity on a pty under emulated 32-bit Wine: " << c;
    EXPECT_EQ(Com_SetDeviceOption(kPortIndex, c.baudRate, c.bitLength, c.parity, c.stopBit,
                                  c.handShake, c.outputBuf, c.inputBuf, c.outputTimeout,
                                  c.inputTimeout) != 0,
              c.accepted)
        << c;
    EXPECT_EQ(Com_WritePort(kPortIndex, kKick.data(), 5), 5) << "the port works on after " << c;
    EXPECT_EQ(far_.Read(8), kKick);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ComOptionsOverPty,
    ::testing::Values(OptionCase{9600, 8, 0, 1, 0, 4096, 4096, 6000, 1500, true},
                      OptionCase{38400, 7, 2, 2, 1, 0, 0, 6000, 1500, true},
                      OptionCase{19200, 8, 1, 1, 2, 1024, 0, 6000, 1500, true},
                      OptionCase{115200, 8, 3, 1, 3, 0, 1024, 6000, 1500, true},
                      OptionCase{4800, 8, 4, 2, 0, 0, 0, 0, 0, true},
                      OptionCase{9600, 9, 0, 1, 0, 0, 0, 6000, 1500, false},
                      OptionCase{9600, 8, 5, 1, 0, 0, 0, 6000, 1500, false},
                      OptionCase{9600, 8, 0, 3, 0, 0, 0, 6000, 1500, false},
                      OptionCase{9600, 8, 0, 1, 4, 0, 0, 6000, 1500, false},
                      OptionCase{0, 8, 0, 1, 0, 0, 0, 6000, 1500, false},
                      OptionCase{9600, 8, 0, 1, 0, -1, 0, 6000, 1500, false},
                      OptionCase{9600, 8, 0, 1, 0, 0, -1, 6000, 1500, false},
                      OptionCase{9600, 8, 0, 1, 0, 0, 0, -1, 1500, false},
                      OptionCase{9600, 8, 0, 1, 0, 0, 0, 6000, -1, false}));

}  // namespace
