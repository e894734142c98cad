// The service logic over recording fake port libraries: life-cycle codes, what each method
// writes (one port call per command), character sets, transactions and bitmaps.
#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "FakePorts.h"
#include "OposPosPrinter.h"
#include "ReceiptService.h"
#include "TestSupport.h"

namespace posprinter {
namespace {

using namespace opos;
using namespace std::string_literals;

// Each test gets a fresh ReceiptService and a device key written for it, and reads what the
// service sent through the fake port library's recorded calls.
class ReceiptServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset first, so call recordings and counts from earlier tests do not leak into this one;
        // the key must exist before OpenService looks it up by Name().
        fake::Ports::Get().Reset();
        key_.WriteSerialDrawer();
    }

    // Widens the key's name char by char into the wide string OpenService takes.
    std::wstring Name() const { return std::wstring(key_.Name().begin(), key_.Name().end()); }

    // Brings the service to the state output needs; enabling writes set-up bytes, which are
    // consumed here so later Writes() calls see only the test's own output.
    void OpenClaimEnable() {
        ASSERT_EQ(service_.OpenService(L"POSPrinter", Name()), OPOS_SUCCESS);
        ASSERT_EQ(service_.ClaimDevice(1000), OPOS_SUCCESS);
        // The setter returns nothing, so its outcome is read back through ResultCode.
        service_.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        ASSERT_EQ(service_.GetPropertyNumber(PIDX_ResultCode), OPOS_SUCCESS);
        (void)Writes();  // the set-up bytes
    }

    // The bytes of each write since the last ask.
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        const auto calls = fake::Ports::Get().Calls(true);
        for (size_t i = seen_; i < calls.size(); ++i)
            if (calls[i].function == "Com_WritePort") writes.emplace_back(calls[i].bytes.begin(), calls[i].bytes.end());
        // Moving seen_ to the end means each write is reported once, by the first Writes() call
        // after it.
        seen_ = calls.size();
        return writes;
    }

    long Result() const { return service_.GetPropertyNumber(PIDX_ResultCode); }
    long Extended() const { return service_.GetPropertyNumber(PIDX_ResultCodeExtended); }

    testsupport::DeviceKey key_ = testsupport::DeviceKey::ForThisTest("Printer", "POSPrinter");
    ReceiptService service_;
    size_t seen_ = 0;
};

// The gates are checked one at a time: closed, then not claimed, then disabled; enabling without a
// claim fails with NOTCLAIMED.
TEST_F(ReceiptServiceTest, OutputNeedsOpenClaimedAndEnabled) {
    EXPECT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"x"), OPOS_E_CLOSED);
    ASSERT_EQ(service_.OpenService(L"POSPrinter", Name()), OPOS_SUCCESS);
    EXPECT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"x"), OPOS_E_NOTCLAIMED);
    service_.SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(Result(), OPOS_E_NOTCLAIMED) << "enabled without a claim";
    ASSERT_EQ(service_.ClaimDevice(0), OPOS_SUCCESS);
    EXPECT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"x"), OPOS_E_DISABLED);
    EXPECT_EQ(service_.TransactionPrint(PTR_S_RECEIPT, PTR_TP_TRANSACTION), OPOS_E_DISABLED);
    service_.SetPropertyNumber(PIDX_DeviceEnabled, 1);
    ASSERT_EQ(Result(), OPOS_SUCCESS);
    // Enabling sends ESC @ and ESC t 0, the printer's code table for the default character set
    // 437.
    EXPECT_EQ(Writes(), std::vector<std::string>{"\x1b@\x1bt\x00"s}) << "initialise, code table of 437";

    // Only the receipt station is served; the journal is illegal.
    EXPECT_EQ(service_.PrintNormal(PTR_S_JOURNAL, L"x"), OPOS_E_ILLEGAL);
    EXPECT_EQ(Result(), OPOS_E_ILLEGAL);
    EXPECT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"Hello\r\n"), OPOS_SUCCESS);
    EXPECT_EQ(Result(), OPOS_SUCCESS);
    EXPECT_EQ(Writes(), std::vector<std::string>{"Hello\n"});

    // Release also disables the device and closes the port once, so printing reports not claimed
    // again.
    ASSERT_EQ(service_.ReleaseDevice(), OPOS_SUCCESS);
    EXPECT_EQ(service_.GetPropertyNumber(PIDX_DeviceEnabled), 0) << "release disables";
    EXPECT_EQ(fake::Ports::Get().Count("Com_ClosePort"), 1);
    EXPECT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"x"), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(service_.CloseService(), OPOS_SUCCESS);
    EXPECT_EQ(service_.GetPropertyNumber(PIDX_State), OPOS_S_CLOSED);
}

// A name with no device key fails at open, reports OPOS_ORS_CONFIG as the open result and leaves
// the state closed.
TEST_F(ReceiptServiceTest, AMissingDeviceKeyIsNoExist) {
    EXPECT_EQ(service_.OpenService(L"POSPrinter", Name() + L".missing"), OPOS_E_NOEXIST);
    EXPECT_EQ(service_.GetOpenResult(), OPOS_ORS_CONFIG);
    EXPECT_EQ(service_.GetPropertyNumber(PIDX_State), OPOS_S_CLOSED);
}

TEST_F(ReceiptServiceTest, CharacterSetsFromTheListOnly) {
    OpenClaimEnable();
    EXPECT_EQ(service_.GetPropertyString(PIDXPtr_CharacterSetList), L"437,850,852,858,866,1252");
    EXPECT_EQ(service_.GetPropertyNumber(PIDXPtr_CharacterSet), 437);
    // Choosing 1252 sends ESC t with 0x10 as its code table.
    service_.SetPropertyNumber(PIDXPtr_CharacterSet, 1252);
    EXPECT_EQ(Result(), OPOS_SUCCESS);
    EXPECT_EQ(Writes(), std::vector<std::string>{"\x1bt\x10"});
    // Every unlisted value, zero and negative included, is refused, leaves 1252 in place and
    // writes nothing.
    for (long unlisted : {0L, 932L, 1251L, -1L}) {
        service_.SetPropertyNumber(PIDXPtr_CharacterSet, unlisted);
        EXPECT_EQ(Result(), OPOS_E_ILLEGAL) << unlisted;
    }
    EXPECT_EQ(service_.GetPropertyNumber(PIDXPtr_CharacterSet), 1252);
    EXPECT_TRUE(Writes().empty());
    // In 1252, U+00E9 maps to 0xE9 while the Cyrillic letter has no byte and prints as '?'.
    ASSERT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"\u00e9\u0416\n"), OPOS_SUCCESS);
    EXPECT_EQ(Writes(), std::vector<std::string>{"\xe9?\n"});
}

TEST_F(ReceiptServiceTest, NibbleBarcodesAndTheirFailures) {
    OpenClaimEnable();
    // With nibble conversion the data string is nibble text that decodes to Code 128 symbol
    // values.
    service_.SetPropertyNumber(PIDX_BinaryConversion, OPOS_BC_NIBBLE);
    ASSERT_EQ(service_.PrintBarCode(PTR_S_RECEIPT, L"690<226518", PTR_BCS_Code128, 83, 2, PTR_BC_CENTER,
                                    PTR_BC_TEXT_BELOW),
              OPOS_SUCCESS);
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 1u) << "one port call for the whole barcode";
    // The text decodes to START C, 12, 34, CODE A, "8", which becomes GS k 'I' with a length byte
    // of 7 and the data "{C\x0c\x22{A8".
    EXPECT_NE(writes[0].find("\x1dkI\x07{C\x0c\x22{A8"), std::string::npos);

    // Not nibble text; no START; a character that a code page would turn into "?".
    for (const wchar_t* data : {L"#ERROR#", L"690", L"0<22", L"690\u0416"}) {
        EXPECT_EQ(service_.PrintBarCode(PTR_S_RECEIPT, data, PTR_BCS_Code128, 83, 2, PTR_BC_CENTER, PTR_BC_TEXT_BELOW),
                  OPOS_E_ILLEGAL)
            << data;
        EXPECT_EQ(Result(), OPOS_E_ILLEGAL);
    }
    service_.SetPropertyNumber(PIDX_BinaryConversion, OPOS_BC_NONE);
    EXPECT_EQ(service_.PrintBarCode(PTR_S_RECEIPT, L"12a", PTR_BCS_UPCA, 83, 2, PTR_BC_CENTER, PTR_BC_TEXT_BELOW),
              OPOS_E_ILLEGAL);
    // None of the refused calls, nibble or plain, reached the port.
    EXPECT_TRUE(Writes().empty()) << "nothing printed for refused barcodes";
    // 3 is not a conversion value the service accepts.
    service_.SetPropertyNumber(PIDX_BinaryConversion, 3);
    EXPECT_EQ(Result(), OPOS_E_ILLEGAL);
}

TEST_F(ReceiptServiceTest, ATransactionHoldsOutputUntilItEnds) {
    OpenClaimEnable();
    // Ending a transaction that never began is illegal.
    EXPECT_EQ(service_.TransactionPrint(PTR_S_RECEIPT, PTR_TP_NORMAL), OPOS_E_ILLEGAL) << "no transaction yet";
    ASSERT_EQ(service_.TransactionPrint(PTR_S_RECEIPT, PTR_TP_TRANSACTION), OPOS_SUCCESS);
    ASSERT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"one\n"), OPOS_SUCCESS);
    // Inside a transaction the cut is held with the text instead of being written.
    ASSERT_EQ(service_.CutPaper(90), OPOS_SUCCESS);
    ASSERT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"two\n"), OPOS_SUCCESS);
    EXPECT_TRUE(Writes().empty());
    ASSERT_EQ(service_.TransactionPrint(PTR_S_RECEIPT, PTR_TP_NORMAL), OPOS_SUCCESS);
    // On end the held commands go out in order, each as its own write; CutPaper(90) became GS V 66
    // with a feed of 0.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"one\n", "\x1dV\x42\x00"s, "two\n"}));
    EXPECT_EQ(service_.TransactionPrint(PTR_S_RECEIPT, PTR_TP_NORMAL), OPOS_E_ILLEGAL);
    // 13 is neither the transaction nor the normal control value.
    EXPECT_EQ(service_.TransactionPrint(PTR_S_RECEIPT, 13), OPOS_E_ILLEGAL);
}

TEST_F(ReceiptServiceTest, StoredAndDirectBitmaps) {
    OpenClaimEnable();
    testing::BmpPicture picture;
    // A 16 x 2 one-bit picture whose left eight columns are black and right eight white.
    picture.width = 16, picture.height = 2, picture.bits = 1;
    picture.grey = [](int x, int) { return std::uint8_t(x < 8 ? 0 : 255); };
    const testing::TempFile good(testing::MakeBmp(picture));
    const testing::TempFile text("this is not a bitmap");

    // A missing file gives NOEXIST, a readable non-bitmap gives EXTENDED with BADFORMAT, and
    // number 21 gives ILLEGAL with extended code 0.
    EXPECT_EQ(service_.SetBitmap(1, PTR_S_RECEIPT, L"C:\\no\\such\\file.bmp", PTR_BM_ASIS, PTR_BM_CENTER),
              OPOS_E_NOEXIST);
    EXPECT_EQ(service_.SetBitmap(1, PTR_S_RECEIPT, text.Path(), PTR_BM_ASIS, PTR_BM_CENTER), OPOS_E_EXTENDED);
    EXPECT_EQ(Extended(), OPOS_EPTR_BADFORMAT);
    EXPECT_EQ(service_.SetBitmap(21, PTR_S_RECEIPT, good.Path(), PTR_BM_ASIS, PTR_BM_CENTER), OPOS_E_ILLEGAL);
    EXPECT_EQ(Extended(), 0);
    ASSERT_EQ(service_.SetBitmap(1, PTR_S_RECEIPT, good.Path(), PTR_BM_ASIS, PTR_BM_CENTER), OPOS_SUCCESS);
    EXPECT_TRUE(Writes().empty()) << "stored, not printed";

    // Centre, then GS v 0 with mode 0, two bytes (16 dots) wide and two rows high, each row 0xFF
    // 0x00 for the dark left half, then back to left alignment.
    const std::string band = "\x1b" "a\x01\x1dv0\x00\x02\x00\x02\x00\xff\x00\xff\x00\x1b" "a\x00"s;
    ASSERT_EQ(service_.PrintNormal(PTR_S_RECEIPT, L"above\n\x1b|1B\x1b|2Bbelow\n"), OPOS_SUCCESS);
    // Stored bitmap 1 comes as its own write between the text writes.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"above\n", band, "below\n"})) << "bitmap 2 is not stored";

    // PrintBitmap of the same file sends the identical band without storing it.
    ASSERT_EQ(service_.PrintBitmap(PTR_S_RECEIPT, good.Path(), PTR_BM_ASIS, PTR_BM_CENTER), OPOS_SUCCESS);
    EXPECT_EQ(Writes(), std::vector<std::string>{band});
    EXPECT_EQ(service_.PrintBitmap(PTR_S_RECEIPT, L"C:\\no\\such\\file.bmp", PTR_BM_ASIS, PTR_BM_CENTER),
              OPOS_E_NOEXIST);
}

}  // namespace
}  // namespace posprinter
