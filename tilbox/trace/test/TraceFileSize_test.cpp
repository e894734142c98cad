// The size limit: 3072 bytes per unit of FileSize; a full file is emptied before the line.
#include <gtest/gtest.h>

#include <climits>

#include "TraceLog.h"
#include "TraceTestSupport.h"

namespace tilbox {
namespace {

using test::FixedClock;
using test::LocalTime;
using test::ReadFileBytes;

constexpr char kLine[] = "12/07 14:05:09- ResultCode:0\r\n";

class TraceFileSize : public test::FixedClockTraceTest {
protected:
    TraceFileSize() : FixedClockTraceTest(13) {}
    // A file of `bytes` bytes (no line breaks) where the next line goes.
    std::string Prefill(size_t bytes) {
        ::CreateDirectoryA(test::kTraceDirectory, nullptr);
        std::string content(bytes, 'a');
        test::WriteFileBytes(test::kFixedClockFile, content);
        return content;
    }
};

struct SizeCase {
    int units;
    size_t fileBytes;
    bool emptied;
};

class TraceFileLimit : public TraceFileSize, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TraceFileLimit, EmptiesOnlyAFullFile) {
    const SizeCase& c = GetParam();
    log.SetFileSize(c.units);
    const std::string before = Prefill(c.fileBytes);
    log.Line("- ResultCode:%d", 0);
    const std::string after = ReadFileBytes(test::kFixedClockFile);
    EXPECT_EQ(after.size(), (c.emptied ? 0 : before.size()) + sizeof kLine - 1)
        << "units " << c.units << ", file of " << c.fileBytes << " bytes";
    EXPECT_EQ(after, (c.emptied ? std::string() : before) + kLine);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TraceFileLimit,
    ::testing::Values(SizeCase{1, 3071, false}, SizeCase{1, 3072, true}, SizeCase{1, 5000, true},
                      SizeCase{2, 6143, false}, SizeCase{2, 6144, true},
                      SizeCase{128, 393215, false}, SizeCase{128, 393216, true},
                      SizeCase{0, 10, true}, SizeCase{-5, 10, true},
                      // A 32-bit product would wrap: to a negative limit (emptied at every
                      // line), to 2048 bytes, to -3072. The limit stays the true product.
                      SizeCase{699051, 4096, false}, SizeCase{1398102, 4096, false},
                      SizeCase{INT_MAX, 4096, false}));

TEST_F(TraceFileSize, ZeroKeepsOnlyTheLatestLineOfEachFile) {
    log.SetFileSize(0);
    log.Line("+ ClaimDevice(%d)", 1);
    log.Line("- ClaimDevice: ok");
    test::SetFixedTime(LocalTime(12, 7, 15, 0, 1));
    log.Line("+ ReleaseDevice()");
    log.Line("- ReleaseDevice: ok");
    EXPECT_EQ(ReadFileBytes(test::kFixedClockFile), "12/07 14:05:09- ClaimDevice: ok\r\n");
    EXPECT_EQ(ReadFileBytes("c:\\PTR_LOG\\TRACE_PTR0115.log"), "12/07 15:00:01- ReleaseDevice: ok\r\n");
}

TEST_F(TraceFileSize, LineThatPassesTheLimitEmptiesTheFileAtTheNextLine) {
    log.SetFileSize(1);
    Prefill(3071);
    log.Line("- ResultCode:%d", 0);
    log.Line("+ CloseService()");
    EXPECT_EQ(ReadFileBytes(test::kFixedClockFile), "12/07 14:05:09+ CloseService()\r\n");
}

}  // namespace
}  // namespace tilbox
