/*
 * Checks how a local time maps to a trace file name and a line timestamp. The name ends in two
 * digits for the day mod 3 and two for the hour, so days 7 and 10 share files. The timestamp is
 * zero-padded MM/DD HH:MM:SS. A second test counts the distinct names across a month.
 */
#include <gtest/gtest.h>

#include <set>

#include "TraceLog.h"
#include "TraceTestSupport.h"

namespace tilbox {
namespace {

using test::LocalTime;

struct NameCase {
    SYSTEMTIME time;
    const char* fileName;
    const char* timestamp;
};

class TraceNames : public ::testing::TestWithParam<NameCase> {};

// Day 31 at hour 0 gives 0100, since 31 mod 3 is 1. Day 29 at hour 5 gives 0205, and day 3 at hour
// 0 gives 0000.
TEST_P(TraceNames, FollowDayModThreeAndHour) {
    const NameCase& c = GetParam();
    EXPECT_EQ(TraceFileName(c.time), c.fileName);
    EXPECT_EQ(TraceTimestamp(c.time), c.timestamp);
}

INSTANTIATE_TEST_SUITE_P(
    LocalTimes, TraceNames,
    ::testing::Values(
        NameCase{LocalTime(12, 7, 14, 5, 9), "c:\\PTR_LOG\\TRACE_PTR0114.log", "12/07 14:05:09"},
        NameCase{LocalTime(1, 31, 0, 0, 0), "c:\\PTR_LOG\\TRACE_PTR0100.log", "01/31 00:00:00"},
        NameCase{LocalTime(12, 31, 23, 59, 59), "c:\\PTR_LOG\\TRACE_PTR0123.log", "12/31 23:59:59"},
        NameCase{LocalTime(3, 1, 9, 30, 0), "c:\\PTR_LOG\\TRACE_PTR0109.log", "03/01 09:30:00"},
        NameCase{LocalTime(2, 2, 23, 1, 2), "c:\\PTR_LOG\\TRACE_PTR0223.log", "02/02 23:01:02"},
        NameCase{LocalTime(6, 3, 0, 10, 20), "c:\\PTR_LOG\\TRACE_PTR0000.log", "06/03 00:10:20"},
        NameCase{LocalTime(11, 30, 10, 0, 5), "c:\\PTR_LOG\\TRACE_PTR0010.log", "11/30 10:00:05"},
        NameCase{LocalTime(10, 29, 5, 45, 0), "c:\\PTR_LOG\\TRACE_PTR0205.log", "10/29 05:45:00"}));

// Days 1 to 31 fall into 3 groups of day mod 3, each with 24 hours, so 72 names. The set sorts
// them, so the first is 0000 and the last is 0223.
TEST(TraceFileRing, HasSeventyTwoNames) {
    std::set<std::string> names;
    for (WORD day = 1; day <= 31; ++day)
        for (WORD hour = 0; hour < 24; ++hour) names.insert(TraceFileName(LocalTime(1, day, hour, 0, 0)));
    EXPECT_EQ(names.size(), 72u);
    EXPECT_EQ(*names.begin(), "c:\\PTR_LOG\\TRACE_PTR0000.log");
    EXPECT_EQ(*names.rbegin(), "c:\\PTR_LOG\\TRACE_PTR0223.log");
}

}  // namespace
}  // namespace tilbox
