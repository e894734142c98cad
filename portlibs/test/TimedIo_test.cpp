// Time-out bounded transfers on a named pipe: a driver that keeps no time-outs of its own, as
// USB printers and most parallel ports, so every time-out here is kept by cancelling.
#include "TimedIo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "unique_resource.h"

namespace portlib {
namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kPipeBufferBytes = 64;

// A connected pipe: `near` is the side under test, `far` plays the device.
class PipePair : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring name = L"\\\\.\\pipe\\portlib-timedio-" +
                                  std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(::GetTickCount64());
        far_.reset(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1,
                                      kPipeBufferBytes, kPipeBufferBytes, 0, nullptr));
        ASSERT_TRUE(far_) << "CreateNamedPipe error " << ::GetLastError();
        near_.reset(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
        ASSERT_TRUE(near_) << "pipe client error " << ::GetLastError();
    }

    // Blocking write on the far side.
    void FarWrite(std::vector<BYTE> bytes) {
        OVERLAPPED overlapped{};
        unique_handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        overlapped.hEvent = event.get();
        DWORD written = 0;
        if (!::WriteFile(far_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped) &&
            ::GetLastError() != ERROR_IO_PENDING) {
            ADD_FAILURE() << "far write error " << ::GetLastError();
            return;
        }
        ::GetOverlappedResult(far_.get(), &overlapped, &written, TRUE);
        EXPECT_EQ(written, bytes.size());
    }

    // All the far side has received so far.
    std::vector<BYTE> FarDrain() {
        std::vector<BYTE> all;
        DWORD available = 0;
        while (::PeekNamedPipe(far_.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            std::vector<BYTE> chunk(available);
            const int got = TimedRead(far_.get(), chunk.data(), static_cast<int>(available), {1000, false});
            all.insert(all.end(), chunk.begin(), chunk.begin() + got);
            if (got == 0) break;
        }
        return all;
    }

    unique_file far_;
    unique_file near_;
};

TEST_F(PipePair, ReadKeepsTheBytesThatCameBeforeTheTimeout) {
    FarWrite({1, 2, 3});
    BYTE buffer[8] = {};
    const auto start = Clock::now();
    ASSERT_EQ(TimedRead(near_.get(), buffer, 8, {200, false}), 3);
    std::printf("3 of 8 bytes within 200 ms: %lld ms\n", static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(buffer[2], 3);
}

TEST_F(PipePair, ReadCollectsBytesArrivingInPieces) {
    std::thread device([this] {
        for (BYTE b : {0x10, 0x20, 0x30}) {
            ::Sleep(30);
            FarWrite({b});
        }
    });
    BYTE buffer[3] = {};
    const int got = TimedRead(near_.get(), buffer, 3, {5000, false});
    device.join();
    ASSERT_EQ(got, 3);
    EXPECT_EQ(buffer[0], 0x10);
    EXPECT_EQ(buffer[1], 0x20);
    EXPECT_EQ(buffer[2], 0x30);
}

TEST_F(PipePair, ReadWithNothingComingGivesZero) {
    BYTE buffer[1] = {0xEE};
    const auto start = Clock::now();
    EXPECT_EQ(TimedRead(near_.get(), buffer, 1, {200, false}), 0);
    std::printf("nothing within 200 ms: %lld ms\n", static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
    // and the cancelled read leaves the handle usable
    FarWrite({0x42});
    EXPECT_EQ(TimedRead(near_.get(), buffer, 1, {1000, false}), 1);
    EXPECT_EQ(buffer[0], 0x42);
}

// A driver that ignores the time-outs it was given is cut off shortly after them.
TEST_F(PipePair, DriverThatKeepsNoTimeoutIsCancelled) {
    BYTE buffer[1] = {};
    EXPECT_EQ(TimedRead(near_.get(), buffer, 1, {100, true}), 0);
}

// Nobody reads the far side and the pipe buffer is small: the write cannot finish. What it
// reports as written is what the far side gets.
TEST_F(PipePair, WriteThatCannotFinishReportsWhatWentThrough) {
    std::vector<BYTE> data(16 * 1024);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
    const int written = TimedWrite(near_.get(), data.data(), static_cast<int>(data.size()), {200, false});
    std::printf("%d of %zu bytes written within 200 ms\n", written, data.size());
    EXPECT_LT(written, static_cast<int>(data.size()));
    const std::vector<BYTE> arrived = FarDrain();
    ASSERT_EQ(arrived.size(), static_cast<size_t>(written));
    EXPECT_TRUE(std::equal(arrived.begin(), arrived.end(), data.begin()));
}

TEST_F(PipePair, BytesBeforeTheFarSideGoesAwayAreKept) {
    FarWrite({7, 8});
    far_.reset();
    BYTE buffer[8] = {};
    EXPECT_EQ(TimedRead(near_.get(), buffer, 8, {2000, false}), 2);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(buffer[1], 8);
    EXPECT_EQ(TimedWrite(near_.get(), buffer, 2, {2000, false}), 0);
}

TEST(TimedIo, NothingToMoveOrNoHandleGivesZero) {
    BYTE buffer[4] = {};
    EXPECT_EQ(TimedRead(INVALID_HANDLE_VALUE, buffer, 4, {100, false}), 0);
    EXPECT_EQ(TimedWrite(INVALID_HANDLE_VALUE, buffer, 4, {100, true}), 0);
    EXPECT_EQ(TimedRead(INVALID_HANDLE_VALUE, buffer, 0, {100, false}), 0);
    EXPECT_EQ(TimedWrite(INVALID_HANDLE_VALUE, buffer, -5, {100, false}), 0);
}

}  // namespace
}  // namespace portlib
