/*
 * Checks how the TERM switch is read from a parameter list, and the terminal root built from it.
 * It also runs a small helper program to check the same root when it is taken from a real process
 * command line. The table cases fix the cut rule: the value is whatever follows the first
 * switch-length-plus-two characters of the first parameter that contains the switch in any case.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParamValue.h"
#include "TerminalRoot.h"
#include "unique_resource.h"

namespace vantrel {
namespace {

// One row per case: the params passed, whether the switch should be found, the value expected, and
// the root InitTerminalRoot must then produce.
struct SwitchCase {
    const char* name;
    std::vector<std::string> params;
    bool found;
    const char* value;
    const char* root;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class TerminalSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(TerminalSwitch, GivesValueAndRoot) {
    const SwitchCase& c = GetParam();
    // The value starts out non-empty, so the cases that expect "" show it is cleared even when
    // nothing matches.
    std::string value = "stale";
    EXPECT_EQ(GetParamValue(c.params, "TERM", value), c.found) << c.name;
    EXPECT_EQ(value, c.value) << c.name;

    // The root is shared process state, so each case sets it again and the order of the cases does
    // not matter.
    InitTerminalRoot(c.params);
    EXPECT_EQ(GetTerminalRoot(), c.root) << c.name;
}

// Worked cut: "/TERMINAL=2" has TERM inside, and cutting 4 + 2 = 6 characters leaves "NAL=2". In
// "xyTERM=5" the same six characters "xyTERM" go, leaving "=5".
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalSwitch,
    ::testing::Values(
        SwitchCase{"none", {}, false, "", "SOFTWARE\\KORVANTE\\KORVANTE32\\"},
        SwitchCase{"other params only", {"/x", "-debug"}, false, "", "SOFTWARE\\KORVANTE\\KORVANTE32\\"},
        SwitchCase{"slash equals", {"/TERM=05"}, true, "05", "SOFTWARE\\KORVANTE\\KORVANTE32\\TERM05\\"},
        SwitchCase{"any case, value keeps its case", {"-term:Ab"}, true, "Ab",
                   "SOFTWARE\\KORVANTE\\KORVANTE32\\TERMAb\\"},
        SwitchCase{"first match wins", {"/TERM=1", "/TERM=2"}, true, "1",
                   "SOFTWARE\\KORVANTE\\KORVANTE32\\TERM1\\"},
        SwitchCase{"found after other params", {"/debug", "/Term=7"}, true, "7",
                   "SOFTWARE\\KORVANTE\\KORVANTE32\\TERM7\\"},
        SwitchCase{"longer word contains it", {"/TERMINAL=2"}, true, "NAL=2",
                   "SOFTWARE\\KORVANTE\\KORVANTE32\\TERMNAL=2\\"},
        SwitchCase{"switch alone", {"/TERM"}, true, "", "SOFTWARE\\KORVANTE\\KORVANTE32\\TERM\\"},
        SwitchCase{"shorter than the cut", {"TERM"}, true, "", "SOFTWARE\\KORVANTE\\KORVANTE32\\TERM\\"},
        SwitchCase{"value not trimmed", {"/TERM= 3 "}, true, " 3 ",
                   "SOFTWARE\\KORVANTE\\KORVANTE32\\TERM 3 \\"},
        SwitchCase{"cut counts from the start", {"xyTERM=5"}, true, "=5",
                   "SOFTWARE\\KORVANTE\\KORVANTE32\\TERM=5\\"}));

TEST(GetParamValue, EmptySwitchMatchesNothing) {
    std::string value = "stale";
    // An empty switch finds nothing, not even in an empty parameter, and the stale value is still
    // cleared.
    EXPECT_FALSE(GetParamValue({"/TERM=1", ""}, "", value));
    EXPECT_EQ(value, "");
}

// With "port" the cut is again 4 + 2 characters, so "/Port:COM5" yields "COM5", whatever the
// separator.
TEST(GetParamValue, CutFollowsTheSwitchLength) {
    std::string value;
    ASSERT_TRUE(GetParamValue({"/Port:COM5"}, "port", value));
    EXPECT_EQ(value, "COM5");
}

// Runs PrintTerminalRoot (built next to this test) with the given arguments and returns
// what it printed. Its file name contains "terminal": were the program path taken for a
// parameter, the switch would match it.
std::string RootPrintedFor(const std::string& arguments) {
    char self[MAX_PATH];
    // Keeps the test executable's directory, trailing backslash included, and appends the helper's
    // file name to it.
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program(self, length);
    program = program.substr(0, program.find_last_of('\\') + 1) + "vantrel_regutils_print_terminal_root.exe";

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return "CreatePipe failed";
    unique_handle reader(readEnd);
    unique_handle writer(writeEnd);
    SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writer.get();
    startup.hStdError = writer.get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info{};
    // The first token is the quoted program path, as a child's command line expects. It goes in a
    // writable buffer because CreateProcessA takes a non-const command line.
    std::string commandLine = "\"" + program + "\" " + arguments;
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &info))
        return "cannot start " + program + ": error " + std::to_string(GetLastError());
    unique_handle process(info.hProcess);
    unique_handle thread(info.hThread);
    writer.reset();  // so the read ends when the child exits

    std::string output;
    char chunk[256];
    DWORD got = 0;
    while (ReadFile(reader.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) output.append(chunk, got);
    // Waits for the child before the next case starts its own.
    WaitForSingleObject(process.get(), INFINITE);
    return output;
}

struct ProcessCase {
    const char* arguments;
    const char* root;
};

void PrintTo(const ProcessCase& c, std::ostream* os) {
    *os << (*c.arguments != '\0' ? c.arguments : "(no arguments)");
}

class ProcessCommandLine : public ::testing::TestWithParam<ProcessCase> {};

// The program path is not a parameter, and quoted parameters arrive whole.
TEST_P(ProcessCommandLine, SetsTheRoot) {
    EXPECT_EQ(RootPrintedFor(GetParam().arguments), GetParam().root) << GetParam().arguments;
}

// "-x -term:Ab /TERM=9" gives "Ab" because the first match wins. The quoted "/TERM=a b" reaches
// the child as one parameter, so its value keeps the space.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessCommandLine,
    ::testing::Values(ProcessCase{"", "SOFTWARE\\KORVANTE\\KORVANTE32\\"},
                      ProcessCase{"/TERM=3", "SOFTWARE\\KORVANTE\\KORVANTE32\\TERM3\\"},
                      ProcessCase{"-x -term:Ab /TERM=9", "SOFTWARE\\KORVANTE\\KORVANTE32\\TERMAb\\"},
                      ProcessCase{"\"/TERM=a b\"", "SOFTWARE\\KORVANTE\\KORVANTE32\\TERMa b\\"}));

}  // namespace
}  // namespace vantrel
