// What the three DLLs do with calls that have no port behind them: a failing result, never a
// crash or a wait.
#include <climits>

#include <gtest/gtest.h>

#include "CommApi.h"
#include "LptApi.h"
#include "PortApi.h"

namespace {

class PortErrors : public ::testing::TestWithParam<const PortApi*> {};

TEST_P(PortErrors, IndexOutOfRangeFailsEveryCall) {
    const PortApi& api = *GetParam();
    BYTE buffer[4] = {1, 2, 3, 4};
    for (int index : {0, -1, 256, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(::testing::Message() << "index " << index);
        EXPECT_EQ(api.open(index), 0);
        EXPECT_EQ(api.setTimeouts(index, 100, 100), 0);
        EXPECT_EQ(api.write(index, buffer, 4), 0);
        EXPECT_EQ(api.read(index, buffer, 4), 0);
        EXPECT_EQ(api.close(index), 0);
    }
}

// No port 250 exists in the test prefix (nor a 250th USB printer): the open fails and the
// index stays unusable.
TEST_P(PortErrors, IndexWithoutDeviceStaysClosed) {
    const PortApi& api = *GetParam();
    constexpr int kAbsent = 250;
    BYTE buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(api.open(kAbsent), 0);
    EXPECT_EQ(api.setTimeouts(kAbsent, 100, 100), 0);
    EXPECT_EQ(api.write(kAbsent, buffer, 4), 0);
    EXPECT_EQ(api.read(kAbsent, buffer, 4), 0);
    EXPECT_EQ(api.close(kAbsent), 0);
    EXPECT_EQ(api.close(kAbsent), 0) << "a second close of a port never opened";
}

TEST_P(PortErrors, NullBufferOrBadCountOnAClosedIndexGivesZero) {
    const PortApi& api = *GetParam();
    BYTE buffer[1] = {0};
    EXPECT_EQ(api.write(1, nullptr, 5), 0);
    EXPECT_EQ(api.read(1, nullptr, 1), 0);
    EXPECT_EQ(api.write(1, buffer, -1), 0);
    EXPECT_EQ(api.read(1, buffer, INT_MIN), 0);
}

INSTANTIATE_TEST_SUITE_P(Libraries, PortErrors, ::testing::Values(&kCommApi, &kLptApi, &kUsbApi),
                         [](const auto& info) { return std::string(info.param->family); });

// The index lookup is exported by name; each library knows only its own family.
TEST(PortIndexExports, MapOnlyTheirOwnFamily) {
    EXPECT_EQ(Com_GetIndex("COM7"), 7);
    EXPECT_EQ(Com_GetIndex("\\\\.\\com12"), 12);
    EXPECT_EQ(Com_GetIndex("LPT1"), 0);
    EXPECT_EQ(Com_GetIndex(nullptr), 0);
    EXPECT_EQ(Lpt_GetIndex("lpt2"), 2);
    EXPECT_EQ(Lpt_GetIndex("COM2"), 0);
    EXPECT_EQ(Lpt_GetIndex(nullptr), 0);
}

}  // namespace
