// The receipt printer service behind our POS printer control object, on the same serial port
// as a Tilbox drawer: text arrives on PrinterSim's receipt journal, and the drawer's status
// polling and kicks go on beside it. Only text lines are checked here; the exact bytes are
// the service tests' (over recording ports).
#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "LateBound.h"
#include "OposPosPrinter.h"
#include "PrinterControl.h"
#include "PrinterFixture.h"
#include "unique_resource.h"

using namespace opos;

namespace endtoend {
namespace {

// Adds a receipt printer device key on kSerial, the same port the drawer keys in these tests name,
// plus the printer control that opens it.
class PrinterOnSerial : public DrawerOnPrinter {
protected:
    void SetUp() override {
        DrawerOnPrinter::SetUp();
        // The printer key is written after the base SetUp, which has already connected to
        // PrinterSim and put it in its out-of-box state.
        WriteReceiptPrinterDevice(printerKey_, kSerial);
    }

    // This runs the same open, claim and enable sequence as the drawer's OpenClaimEnable, except
    // that ClaimDevice, with a 1000 timeout, is called by name through Method.
    void OpenClaimEnablePrinter() {
        ASSERT_EQ(printerControl_.Open(printerKey_.Name()), OPOS_SUCCESS)
            << "create: 0x" << std::hex << printerControl_.CreateResult();
        ASSERT_EQ(printerControl_.Method(L"ClaimDevice", {com::LongArg(1000)}), OPOS_SUCCESS);
        ASSERT_EQ(printerControl_.SetEnabled(true), OPOS_SUCCESS);
    }

    // A line no other test prints, so the shared journal tells whether it came.
    static std::string UniqueLine(const char* what) {
        // The test name plus the tick count makes the line differ between tests and between runs.
        // For example, "Receipt PrintedTextArrivesAsAJournalLine 52310".
        return std::string(what) + " " + ::testing::UnitTest::GetInstance()->current_test_info()->name() + " " +
               std::to_string(::GetTickCount64());
    }

    // The journal is searched for the line with CR LF appended, so only text printed with "\r\n"
    // can be waited for this way.
    bool WaitForJournalLine(const std::string& line) { return printer_.WaitForJournal(line + "\r\n"); }

    testsupport::DeviceKey printerKey_{"EndToEndPrinter", "POSPrinter"};
    // Members are destroyed in reverse order, so the control goes before printerKey_ and closes
    // its service while the key still exists.
    PrinterControl printerControl_;  // after its key
};

TEST_F(PrinterOnSerial, PrintedTextArrivesAsAJournalLine) {
    OpenClaimEnablePrinter();
    const std::string line = UniqueLine("Receipt");
    // PrintNormal's return value and the ResultCode read after it must both be success.
    EXPECT_EQ(printerControl_.PrintNormal(PTR_S_RECEIPT, line + "\r\n"), OPOS_SUCCESS);
    EXPECT_EQ(printerControl_.ResultCode(), OPOS_SUCCESS);
    EXPECT_TRUE(WaitForJournalLine(line)) << printer_.Journal();
}

// Walks the state ladder. Closed gives OPOS_E_CLOSED. Opened but unclaimed gives OPOS_E_NOTCLAIMED
// for printing, for ResultCode and for enabling. Close succeeds, and ResultCode then reads
// OPOS_E_CLOSED.
TEST_F(PrinterOnSerial, PrintingNeedsAClaimAndAnOpenDevice) {
    const std::string line = UniqueLine("Unclaimed");
    EXPECT_EQ(printerControl_.PrintNormal(PTR_S_RECEIPT, line + "\n"), OPOS_E_CLOSED);
    ASSERT_EQ(printerControl_.Open(printerKey_.Name()), OPOS_SUCCESS);
    EXPECT_EQ(printerControl_.PrintNormal(PTR_S_RECEIPT, line + "\n"), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(printerControl_.ResultCode(), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(printerControl_.SetEnabled(true), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(printerControl_.Method(L"Close", {}), OPOS_SUCCESS);
    EXPECT_EQ(printerControl_.ResultCode(), OPOS_E_CLOSED);
}

TEST_F(PrinterOnSerial, ADrawerAndThePrinterShareOnePort) {
    // The drawer is opened first, and its polling is confirmed by two status requests before the
    // printer claims the same port.
    WriteDevice(kSerial, 1);
    OpenClaimEnable();
    ASSERT_TRUE(WaitForRequests(2));
    OpenClaimEnablePrinter();

    EXPECT_EQ(drawer_.OpenDrawer(), OPOS_SUCCESS);
    EXPECT_EQ(PrinterEvent("pulse"), "EVENT pulse pin=2 ms=448 drawer=1 open");
    const std::string line = UniqueLine("Shared");
    EXPECT_EQ(printerControl_.PrintNormal(PTR_S_RECEIPT, line + "\r\n"), OPOS_SUCCESS);
    EXPECT_TRUE(WaitForJournalLine(line)) << printer_.Journal();
    // The kick opened drawer 1 in PrinterSim, so the drawer's polling, still running beside the
    // printer's traffic, reports DRAWEROPEN.
    ASSERT_TRUE(drawer_.WaitForUpdates(1));
    EXPECT_EQ(drawer_.Updates(), std::vector<long>{CASH_SUE_DRAWEROPEN});

    // The printer lets go of its port; the drawer keeps polling on it.
    EXPECT_EQ(printerControl_.Method(L"Close", {}), OPOS_SUCCESS);
    // Shutting drawer 1 after the printer has closed shows the drawer's queries are still answered
    // on the port the printer let go of.
    ASSERT_EQ(Printer("close 1"), "OK drawer 1 closed");
    ASSERT_TRUE(drawer_.WaitForUpdates(2));
    EXPECT_EQ(drawer_.Updates(), (std::vector<long>{CASH_SUE_DRAWEROPEN, CASH_SUE_DRAWERCLOSED}));
}

// The calls the tester's printer page makes, with its arguments, through the control by name.
TEST_F(PrinterOnSerial, ThePrinterPagesCalls) {
    OpenClaimEnablePrinter();
    // The list is fixed by the service. Setting 1, which is not in it, is refused with
    // OPOS_E_ILLEGAL and leaves 850 as the character set.
    EXPECT_EQ(printerControl_.Text(L"CharacterSetList"), "437,850,852,858,866,1252");
    EXPECT_EQ(printerControl_.SetNumber(L"CharacterSet", 850), OPOS_SUCCESS);
    EXPECT_EQ(printerControl_.SetNumber(L"CharacterSet", 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(printerControl_.Number(L"CharacterSet"), 850);

    EXPECT_EQ(printerControl_.SetNumber(L"BinaryConversion", 1), OPOS_SUCCESS);
    // Calls PrintBarCode with receipt station, Code128, height 83, width 2, centred, text below.
    // BinaryConversion is on while it runs.
    const auto barcode = [&](const wchar_t* data) {
        unique_bstr text(::SysAllocString(data));
        return printerControl_.Method(L"PrintBarCode", {com::LongArg(PTR_S_RECEIPT), com::BstrArg(text.get()),
                                                        com::LongArg(PTR_BCS_Code128), com::LongArg(83),
                                                        com::LongArg(2), com::LongArg(PTR_BC_CENTER),
                                                        com::LongArg(PTR_BC_TEXT_BELOW)});
    };
    // One data string is accepted and "#ERROR#" is refused with OPOS_E_ILLEGAL; BinaryConversion
    // is then turned off again.
    EXPECT_EQ(barcode(L"690<226518"), OPOS_SUCCESS);
    EXPECT_EQ(barcode(L"#ERROR#"), OPOS_E_ILLEGAL);
    EXPECT_EQ(printerControl_.SetNumber(L"BinaryConversion", 0), OPOS_SUCCESS);

    // A 32 by 8, 8-bit BMP in a temporary file is registered as bitmap 1 and printed with the
    // ESC|1B escape through PrintNormal. PrintBitmap on a path that does not exist gives
    // OPOS_E_NOEXIST.
    posprinter::testing::BmpPicture picture;
    picture.width = 32, picture.height = 8, picture.bits = 8;
    const posprinter::testing::TempFile bitmap(posprinter::testing::MakeBmp(picture));
    unique_bstr file(::SysAllocString(bitmap.Path().c_str()));
    unique_bstr missing(::SysAllocString(L"C:\\no\\such.bmp"));
    EXPECT_EQ(printerControl_.Method(L"SetBitmap", {com::LongArg(1), com::LongArg(PTR_S_RECEIPT),
                                                     com::BstrArg(file.get()), com::LongArg(PTR_BM_ASIS),
                                                     com::LongArg(PTR_BM_CENTER)}),
              OPOS_SUCCESS);
    EXPECT_EQ(printerControl_.PrintNormal(PTR_S_RECEIPT, "\x1b|1B"), OPOS_SUCCESS);
    EXPECT_EQ(printerControl_.Method(L"PrintBitmap", {com::LongArg(PTR_S_RECEIPT), com::BstrArg(missing.get()),
                                                       com::LongArg(PTR_BM_ASIS), com::LongArg(PTR_BM_CENTER)}),
              OPOS_E_NOEXIST);

    // The line is printed between a transaction's start and its end, and checked on the journal
    // after the end. A second end with no transaction open gives OPOS_E_ILLEGAL.
    const std::string line = UniqueLine("Transaction");
    EXPECT_EQ(printerControl_.Method(L"TransactionPrint", {com::LongArg(PTR_S_RECEIPT), com::LongArg(PTR_TP_TRANSACTION)}),
              OPOS_SUCCESS);
    EXPECT_EQ(printerControl_.PrintNormal(PTR_S_RECEIPT, line + "\r\n"), OPOS_SUCCESS);
    EXPECT_EQ(printerControl_.Method(L"TransactionPrint", {com::LongArg(PTR_S_RECEIPT), com::LongArg(PTR_TP_NORMAL)}),
              OPOS_SUCCESS);
    EXPECT_TRUE(WaitForJournalLine(line)) << printer_.Journal();
    EXPECT_EQ(printerControl_.Method(L"TransactionPrint", {com::LongArg(PTR_S_RECEIPT), com::LongArg(PTR_TP_NORMAL)}),
              OPOS_E_ILLEGAL);
}

}  // namespace
}  // namespace endtoend
