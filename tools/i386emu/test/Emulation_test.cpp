// The test programs run as the architecture they were built for, and faults reach them as the
// faults they are: under qemu a wrong trap number would turn an access violation into an
// illegal instruction, so SEH-based code would take the wrong branch.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Set by tools/i386emu/run.sh when 32-bit programs go to qemu-i386: the prefix is then a
// 64-bit one, and a 32-bit program runs in WoW64.
bool Emulated() {
    const char* way = std::getenv("I386_EMULATION");
    return way && *way;
}

volatile DWORD g_caught;

LONG CALLBACK RecordAndLeave(EXCEPTION_POINTERS* info) {
    g_caught = info->ExceptionRecord->ExceptionCode;
    // Resume in ExitThread on a fresh frame: the faulting thread ends, the test goes on.
    CONTEXT* context = info->ContextRecord;
#ifdef _WIN64
    context->Rsp = (context->Rsp & ~static_cast<DWORD64>(15)) - 8 - 32;
    context->Rcx = 0;
    context->Rip = reinterpret_cast<DWORD64>(&::ExitThread);
#else
    context->Esp = (context->Esp & ~static_cast<DWORD>(15)) - 8;
    reinterpret_cast<DWORD*>(context->Esp)[1] = 0;  // ExitThread's exit code, after a return address
    context->Eip = reinterpret_cast<DWORD>(&::ExitThread);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

// The exception code a fault on its own thread raised, 0 when none.
DWORD FaultOf(LPTHREAD_START_ROUTINE faulting) {
    g_caught = 0;
    PVOID handler = ::AddVectoredExceptionHandler(1, RecordAndLeave);
    HANDLE thread = ::CreateThread(nullptr, 0, faulting, nullptr, 0, nullptr);
    EXPECT_NE(thread, nullptr);
    EXPECT_EQ(::WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
    ::CloseHandle(thread);
    ::RemoveVectoredExceptionHandler(handler);
    return g_caught;
}

// Not a constant null, which the compiler could turn into a trap instruction of its own.
int* volatile g_nowhere = reinterpret_cast<int*>(0x10);
volatile int g_zero = 0;

DWORD WINAPI ReadNowhere(LPVOID) { return static_cast<DWORD>(*g_nowhere); }
DWORD WINAPI WriteNowhere(LPVOID) {
    *g_nowhere = 1;
    return 0;
}
DWORD WINAPI DivideByZero(LPVOID) { return static_cast<DWORD>(7 / g_zero); }

}  // namespace

TEST(Emulation, RunsAsTheArchitectureBuilt) {
#ifdef _WIN64
    EXPECT_EQ(sizeof(void*), 8u);
#else
    EXPECT_EQ(sizeof(void*), 4u);
#endif
    BOOL wow64 = TRUE;
    ASSERT_TRUE(::IsWow64Process(::GetCurrentProcess(), &wow64));
    // A 32-bit program is in WoW64 exactly when it runs in the 64-bit prefix of the qemu way.
    EXPECT_EQ(wow64 != FALSE, sizeof(void*) == 4 && Emulated());
}

TEST(Emulation, FaultsArriveAsWhatTheyAre) {
    EXPECT_EQ(FaultOf(ReadNowhere), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_EQ(FaultOf(WriteNowhere), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_EQ(FaultOf(DivideByZero), static_cast<DWORD>(EXCEPTION_INT_DIVIDE_BY_ZERO));
}

TEST(Emulation, BadPointerChecksAnswer) {
    EXPECT_TRUE(::IsBadReadPtr(g_nowhere, sizeof(int)));
    int here = 0;
    EXPECT_FALSE(::IsBadReadPtr(&here, sizeof(here)));
}
