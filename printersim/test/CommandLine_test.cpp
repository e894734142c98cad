// The command line, and the reply queue that "delay" feeds.
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "ReplyQueue.h"

namespace printersim {
namespace {

// One command-line case: the arguments and either the expected port, journal and baud or the error
// that must come instead; baud defaults to 9600 so cases that leave it out check the default
// speed.
struct LineCase {
    std::vector<std::string> args;
    std::string port, journal, error;
    DWORD baud = 9600;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) {
    for (const std::string& arg : c.args) out << "'" << arg << "' ";
    return out;
}

class CommandLine : public ::testing::TestWithParam<LineCase> {};

// Port, journal and baud are compared only for accepted cases, since a refused line need not fill
// them.
TEST_P(CommandLine, IsReadOrRefused) {
    const Options options = ParseCommandLine(GetParam().args);
    EXPECT_EQ(options.error, GetParam().error);
    if (GetParam().error.empty()) {
        EXPECT_EQ(options.port, GetParam().port);
        EXPECT_EQ(options.journal, GetParam().journal);
        EXPECT_EQ(options.baud, GetParam().baud);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(LineCase{{"COM9"}, "COM9", "", ""},
                      LineCase{{"com12", "--journal", "j.txt"}, "COM12", "j.txt", ""},
                      LineCase{{"--journal", "c:\\r.txt", "\\\\.\\COM255"}, "COM255", "c:\\r.txt", ""},
                      LineCase{{"COM3", "--baud", "38400"}, "COM3", "", "", 38400},
                      LineCase{{"COM3", "--receipts"}, "", "", "--receipts needs a folder"},
                      LineCase{{}, "", "", "no COM port given"},
                      LineCase{{"COM0"}, "", "", "'COM0' is no COM port"},
                      LineCase{{"COM256"}, "", "", "'COM256' is no COM port"},
                      LineCase{{"COM09"}, "", "", "'COM09' is no COM port"},
                      LineCase{{"LPT1"}, "", "", "'LPT1' is no COM port"},
                      LineCase{{"COM"}, "", "", "'COM' is no COM port"},
                      LineCase{{"COM9", "--journal"}, "", "", "--journal needs a file name"},
                      LineCase{{"COM9", "COM10"}, "", "", "unexpected argument 'COM10'"},
                      LineCase{{"COM9", "--fast"}, "", "", "unexpected argument '--fast'"},
                      LineCase{{"COM9", "--baud"}, "", "", "--baud needs a speed from 110 to 921600"},
                      LineCase{{"COM9", "--baud", "9k6"}, "", "", "--baud needs a speed from 110 to 921600"},
                      LineCase{{"COM9", "--baud", "4294967297"}, "", "", "--baud needs a speed from 110 to 921600"},
                      LineCase{{"COM9", "--baud", "100"}, "", "", "--baud needs a speed from 110 to 921600"}));

// The receipts folder and the journal come back exactly as given, backslashes included.
TEST(CommandLine, TakesAReceiptsFolder) {
    const Options options = ParseCommandLine({"COM3", "--receipts", "C:\\Out", "--journal", "j.txt"});
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.receipts, "C:\\Out");
    EXPECT_EQ(options.journal, "j.txt");
}

// Replies pushed out of due order: TakeDue(99) gives nothing, TakeDue(100) gives both replies due
// at 100 in push order, TakeDue(299) nothing, and TakeDue(1000) the one left.
TEST(ReplyQueue, GivesRepliesWhenDueInDueThenArrivalOrder) {
    ReplyQueue queue;
    queue.Push(300, {3});
    queue.Push(100, {1});
    queue.Push(100, {2});
    EXPECT_TRUE(queue.TakeDue(99).empty());
    EXPECT_EQ(queue.TakeDue(100), (std::vector<std::vector<uint8_t>>{{1}, {2}}));
    EXPECT_TRUE(queue.TakeDue(299).empty());
    EXPECT_EQ(queue.TakeDue(1000), (std::vector<std::vector<uint8_t>>{{3}}));
}

}  // namespace
}  // namespace printersim
