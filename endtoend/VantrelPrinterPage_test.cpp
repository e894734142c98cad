// The printer page on the real window, through our POS printer control object and the receipt
// printer service to PrinterSim: what the page logs and writes back, and what arrives on the
// printer's journal and in its receipt picture.
#include <ole2.h>

#include <optional>
#include <string>
#include <vector>

#include "BmpFixture.h"
#include "DeviceSetup.h"
#include "FormFixture.h"
#include "SimulatorControl.h"
#include "TestSupport.h"

namespace endtoend {
namespace {

using Lines = std::vector<std::string>;
// Registry root handed to CreateForm; SetUp writes the printer's device key before the form is
// created.
constexpr char kOposTree[] = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\";

class VantrelPrinterPage : public vantrel::testing::FormTest {
protected:
    // The simulator is put into a known state before anything opens the port: plugged, no garbage,
    // no delay, online.
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_EQ(printer_.Connect(), "");
        ASSERT_EQ(printer_.ControlAll({"plug", "garbage off", "delay 0", "offline off"}), "");
        key_.emplace("VantrelPrinter", "POSPrinter");
        WriteReceiptPrinterDevice(*key_, kSerial);
        CreateForm(kOposTree);
        Click("btnInitPrinter");
        // A message box from the init click fails set-up. The streamed front() runs only when the
        // assertion fails, so it never reads an empty list.
        ASSERT_TRUE(boxes_.empty()) << boxes_.front().text;
        // Tag 3 is the printer control object after init; the tests reach its members through this
        // tag.
        ASSERT_NE(form_->ControlByTag(3), nullptr);
    }
    void TearDown() override {
        // The form goes before the device key, so whatever it still holds open is released while
        // the key exists.
        form_.reset();
        key_.reset();
        FormTest::TearDown();
    }
    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT here only leaves this
    // helper. Button16 is the claim step, as the CLAIM line shows. The log is checked as the page
    // spells it, then cleared so each test's Log() starts empty.
    void OpenClaimEnable() {
        Select("cbPrinter", "VantrelPrinter");
        Click("btnOpenPrinter");
        Click("Button16");
        Click("chEnablePrinter");
        ASSERT_EQ(Log(), (Lines{"Printer: OPEN(VantrelPrinter) = OPOS_SUCCESS", "Printer: CLAIM = OPOS_SUCCESS",
                                "Printer: ENABEL = OPOS_SUCCESS"}));
        Click("btnClearList");
    }
    // Prints a line of its own through the page; what the journal holds from it on.
    std::string PrintMarker(const std::string& what) {
        // The tick count makes the marker unique, so a line left in the journal by an earlier run
        // is never taken for this one.
        const std::string marker = what + " " + std::to_string(::GetTickCount64());
        SetText("edPrintLine", marker);
        Click("btnPrintTest");
        // EXPECT rather than ASSERT, since a fatal assertion needs a void function.
        EXPECT_TRUE(printer_.WaitForJournal(marker + "\r\n")) << printer_.Journal();
        return marker;
    }
    std::string JournalFrom(const std::string& marker) {
        const std::string journal = printer_.Journal();
        // With no marker the result is empty, so a wait for text after it times out instead of
        // matching older output.
        const size_t at = journal.find(marker);
        return at == std::string::npos ? std::string() : journal.substr(at);
    }
    // Polls every 50 ms until text appears at or after the marker. Returns false once kWaitMs has
    // passed without a match.
    bool WaitForJournalAfter(const std::string& marker, const std::string& text) {
        const ULONGLONG end = ::GetTickCount64() + printersim::SimulatorControl::kWaitMs;
        while (JournalFrom(marker).find(text) == std::string::npos) {
            if (::GetTickCount64() > end) return false;
            ::Sleep(50);
        }
        return true;
    }

    printersim::SimulatorControl printer_;
    std::optional<testsupport::DeviceKey> key_;
};

TEST_F(VantrelPrinterPage, LineBarcodeAndBitmapReachTheReceipt) {
    ASSERT_NO_FATAL_FAILURE(OpenClaimEnable());
    form_->ControlByTag(3)->Members().Call("CutPaper", {100});  // the picture shows this receipt alone
    const std::string marker = PrintMarker("Vantrel receipt");

    SetText("edBarCode", "1234");
    // The page derives this field as the barcode is typed, and PrintBarCode is later logged with
    // this text.
    ASSERT_EQ(Text("edEAN128Nibble"), "690<226518");
    // An unreadable height and an empty width are replaced by the page with 83 and 2 when it
    // prints, as the next checks and the journal's h=83 w=2 show.
    SetText("edBCH", "xyz");
    SetText("edBCW", "");
    Click("btnPrintBarcode");
    EXPECT_EQ(Text("edBCH"), "83");
    EXPECT_EQ(Text("edBCW"), "2");
    // START C, 12, 34, CODE A, 8: the symbol values as the printer's code set switches.
    EXPECT_TRUE(WaitForJournalAfter(marker, "barcode CODE128 h=83 w=2 hri=below {C\\x0c\"{A8\r\n")) << JournalFrom(marker);
    // The page leaves BinaryConversion at OPOS_BC_NONE after printing.
    EXPECT_EQ(form_->ControlByTag(3)->Members().Get("BinaryConversion").AsLong(), 0);

    // A non-digit makes the derived text #ERROR#. Printing it is refused with 106, OPOS_E_ILLEGAL,
    // and nothing reaches the journal.
    SetText("edBarCode", "12a");
    ASSERT_EQ(Text("edEAN128Nibble"), "#ERROR#");
    Click("btnPrintBarcode");

    posprinter::testing::BmpPicture picture;
    picture.width = 64, picture.height = 16, picture.bits = 24;
    // 64x16 at 24 bits: columns 0 to 31 black, 32 to 63 white.
    picture.grey = [](int x, int) { return static_cast<std::uint8_t>(x < 32 ? 0 : 255); };
    const posprinter::testing::TempFile bitmap(posprinter::testing::MakeBmp(picture));
    SetText("Edit1", std::string(bitmap.Path().begin(), bitmap.Path().end()));
    // These three clicks give the three bitmap log lines: set, PrintNormal with the bitmap, then
    // PrintBitmap. The missing file afterwards yields 109, OPOS_E_NOEXIST.
    Click("Button3");
    Click("Button4");
    Click("printBmp");
    SetText("Edit1", "C:\\no\\such\\picture.bmp");
    Click("printBmp");

    EXPECT_EQ(Log(), (Lines{"PrintNormal(" + marker + ") Result = #0", "PrintBarCode(690<226518) Result = #0",
                            "PrintBarCode(#ERROR#) Result = #106", "PrinterSetBitmap = 0",
                            "Printer: PrintNormal Bmp = 0", "Printer: PrintBitmap Bmp = 0",
                            "Printer: PrintBitmap Bmp = 109"}));
    // Two rasters, one for each successful print of the bitmap. The SetBitmap call alone puts
    // nothing on the journal.
    ASSERT_TRUE(WaitForJournalAfter(marker, "image raster 64x16\r\nimage raster 64x16\r\n")) << JournalFrom(marker);
    EXPECT_EQ(JournalFrom(marker).find("#ERROR#"), std::string::npos) << "a refused barcode prints nothing";

    const std::string receiptPicture = printersim::SimulatorControl::FixturePath("vantrel-printer-page.bmp");
    const std::string reply = printer_.Control("receipt " + receiptPicture);
    // rfind with position 0 is a starts-with test; the simulator's picture is 576 wide.
    EXPECT_EQ(reply.rfind("OK receipt " + receiptPicture + " 576x", 0), 0u) << reply;
    EXPECT_NE(::GetFileAttributesA(receiptPicture.c_str()), INVALID_FILE_ATTRIBUTES);
}

// With the device closed, each call fails with 101, OPOS_E_CLOSED. The caption and colour still
// flip on every click.
TEST_F(VantrelPrinterPage, TransactionToggleFollowsTheButtonWhenCallsFail) {
    Click("sbPrintTransaction");  // the device is not even open
    EXPECT_EQ(Text("sbPrintTransaction"), "End Transaction");
    EXPECT_EQ(form_->FontColor("sbPrintTransaction"), vantrel::kCaptionRed);
    Click("sbPrintTransaction");
    EXPECT_EQ(Text("sbPrintTransaction"), "Start Transaction");
    EXPECT_EQ(form_->FontColor("sbPrintTransaction"), vantrel::kCaptionGreen);
    EXPECT_EQ(Log(), (Lines{"Printer.TransactionPrint(PTR_S_RECEIPT, PTR_TP_TRANSACTION) Result = #101",
                            "Printer.TransactionPrint(PTR_S_RECEIPT, PTR_TP_NORMAL) Result = #101"}));
}

TEST_F(VantrelPrinterPage, TransactionHoldsTheLinesUntilItEnds) {
    ASSERT_NO_FATAL_FAILURE(OpenClaimEnable());
    const std::string marker = PrintMarker("Before transaction");
    Click("sbPrintTransaction");
    SetText("edPrintLine", "held " + marker);
    Click("btnPrintTest");
    ::Sleep(300);  // long enough for a line sent at once to show; the hold is proven below
    EXPECT_EQ(JournalFrom(marker).find("held "), std::string::npos) << "held until the transaction ends";
    Click("sbPrintTransaction");
    EXPECT_TRUE(WaitForJournalAfter(marker, "held " + marker + "\r\n")) << JournalFrom(marker);
    // Only the end of the transaction is checked; it succeeds once the held line has printed.
    EXPECT_EQ(Log().back(), "Printer.TransactionPrint(PTR_S_RECEIPT, PTR_TP_NORMAL) Result = #0");
}

TEST_F(VantrelPrinterPage, CharacterSetsAndTheCharacterTable) {
    ASSERT_NO_FATAL_FAILURE(OpenClaimEnable());
    // A negative number, a non-number and an empty field are each rejected by the page, which logs
    // an error and makes no call.
    for (const char* typed : {"-1", "x1", ""}) {
        SetText("edPtrChrSet", typed);
        Click("btnPtrSetCS");
    }
    SetText("edPtrChrSet", "850");
    Click("btnPtrSetCS");
    SetText("edPtrChrSet", "");
    Click("btnPtrGetCS");
    EXPECT_EQ(Text("edPtrChrSet"), "850");
    Click("btnGetPtrChrList");
    EXPECT_EQ(Text("edPtrChrSetList"), "437,850,852,858,866,1252");
    EXPECT_EQ(Log(), (Lines{"ERROR!!! Value is not a valid number", "ERROR!!! Value is not a valid number",
                            "ERROR!!! Value is not a valid number", "Printer: Set CharacterSet = 0",
                            "Printer: Get CharacterSet = 0", "Printer: Get CharacterSetList = 0"}));
    Click("btnClearList");

    Click("btnPrintChrPage");
    const Lines log = Log();
    ASSERT_EQ(log.size(), 1u);
    std::string table = "Character Set ID = 850: \r\n";  // the 224 entries 32 to 255
    // Each code is written as its decimal value and its raw byte, so codes 128 to 255 reach the
    // log unconverted.
    for (int code = 32; code <= 255; ++code) table += std::to_string(code) + " = " + static_cast<char>(code) + " ; ";
    EXPECT_EQ(log[0], "PrintNormal(" + table + ") Result = #0");
    EXPECT_TRUE(printer_.WaitForJournal("Character Set ID = 850: \r\n")) << "printed";

    SetText("edPtrChrSet", "0");
    Click("btnPtrSetCS");
    EXPECT_EQ(Log().back(), "Printer: Set CharacterSet = 106") << "0 is sent, and refused";
}

}  // namespace
}  // namespace endtoend
