// The line display, MSR, scanner and scale pages on the real window, through our control
// objects to the simulated devices, fed through their pipes as a person at the device would.
#include <windows.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "FeedClient.h"
#include "FormFixture.h"

namespace endtoend {
namespace {

using Lines = std::vector<std::string>;
// The registry path of the OPOS service entries that BringUp passes to CreateForm.
constexpr char kOposTree[] = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\";

// Ties a page's tag to the device class and ProgID its test device key is written with. The tag is
// the index into kPageControlNames and the value ControlByTag and PageNameByTag take.
struct Page {
    int tag;
    const wchar_t* deviceClass;
    const wchar_t* progId;
};
constexpr Page kLineDisplayPage{1, L"LineDisplay", L"ROVOZ.SimLineDisplay"};
constexpr Page kMsrPage{2, L"Msr", L"ROVOZ.SimMsr"};
constexpr Page kScalePage{4, L"Scale", L"ROVOZ.SimScale"};
constexpr Page kScannerPage{5, L"Scanner", L"ROVOZ.SimScanner"};

// Each fixture names one Page. SetUp makes a fresh device name and writes a key for it, and
// TearDown removes the form before the key.
class DevicePage : public vantrel::testing::FormTest {
protected:
    // page_ is a reference, so the Page passed in must outlive the fixture; the constexpr Page
    // constants do.
    explicit DevicePage(const Page& page) : page_(page) {}
    void SetUp() override {
        FormTest::SetUp();
        deviceName_ = controltest::TestDeviceName();
        key_.emplace(page_.deviceClass, deviceName_, page_.progId);
        // Each wide character is cut to one char; this narrow name is what the device list is
        // searched for and what the expected log lines contain.
        name_ = std::string(deviceName_.begin(), deviceName_.end());
    }
    void TearDown() override {
        form_.reset();  // the control closes the device before its key goes
        key_.reset();
        FormTest::TearDown();
    }

    // Start-up, Inisialize, open, claim and enable the page's device; the log is cleared.
    void BringUp() {
        // Creates the form, then presses init, open, claim and enable on the page's own controls,
        // looked up by tag.
        CreateForm(kOposTree);
        const vantrel::PageControlNames& n = vantrel::kPageControlNames[page_.tag];
        Click(n.init);
        // Init must raise no message box; if one came, the first box's text is shown.
        ASSERT_TRUE(boxes_.empty()) << boxes_.front().text;
        Select(n.deviceList, name_);
        Click(n.open);
        Click(n.claim);
        Click(n.enable);
        const std::string page = form_->PageNameByTag(page_.tag);
        // Each action logs one line prefixed with the page's name. All three must report
        // OPOS_SUCCESS before btnClearList empties the log.
        ASSERT_EQ(Log(), (Lines{page + ": OPEN(" + name_ + ") = OPOS_SUCCESS", page + ": CLAIM = OPOS_SUCCESS",
                                page + ": ENABEL = OPOS_SUCCESS"}));
        Click("btnClearList");
    }

    // One feed command, sent from another thread while this one runs the window's messages
    // (the device answers from this thread); its reply.
    std::string Feed(const std::string& command) {
        // Commands and replies are widened and narrowed one character at a time, so only plain
        // ASCII survives unchanged.
        const std::wstring wide(command.begin(), command.end());
        // The device answers from this thread. The send therefore runs on another thread while
        // this one keeps handling window messages.
        auto reply = std::async(std::launch::async, [this, wide] {
            std::wstring text;
            simfeed::SendCommand(deviceName_, wide, &text);
            return text;
        });
        // wait_for(0) only polls. MsgWaitForMultipleObjects sleeps up to 10 ms or until input
        // arrives, and Pump then handles it.
        while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
        }
        const std::wstring text = reply.get();
        return std::string(text.begin(), text.end());
    }
    void FeedOk(const std::string& command) {
        const std::string reply = Feed(command);
        // rfind at position 0 is a prefix test: the reply must begin with "OK".
        ASSERT_EQ(reply.rfind("OK", 0), 0u) << command << ": " << reply;
    }
    // Runs messages until the log has `count` lines (or a guard time passed); the log.
    Lines WaitForLog(size_t count) {
        // The guard time is 20 s. The log is returned at any length, so a failing comparison shows
        // what did arrive.
        const ULONGLONG end = ::GetTickCount64() + 20000;
        while (Log().size() < count && ::GetTickCount64() < end) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
        return Log();
    }
    const vantrel::MemberCalls& Members() { return form_->ControlByTag(page_.tag)->Members(); }

    const Page& page_;
    std::wstring deviceName_;
    std::string name_;
    std::optional<controltest::DeviceKey> key_;
};

// ---- MSR ------------------------------------------------------------------------------------

constexpr char kSuffixCard[] =
    "swipe %B4000056655665556^DOE JR/JOHN A.MR^2811101000000000?|;4000056655665556=28111010000000000?";

class MsrPage : public DevicePage {
protected:
    MsrPage() : DevicePage(kMsrPage) {}
    // The ten edits are returned in a fixed order: two tracks, then the eight parsed fields.
    std::vector<std::string> Fields() {
        std::vector<std::string> texts;
        for (const char* edit : {"edTrack1", "edTrack2", "edServiceCode", "edAccountNum", "edExpDate", "edTitle",
                                 "edFirstName", "edMI", "edLastName", "edSuffix"})
            texts.push_back(Text(edit));
        return texts;
    }
};

TEST_F(MsrPage, SwipeWithDecodingOffThenOn) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    FeedOk(kSuffixCard);
    ASSERT_EQ(WaitForText("edTrack2", "4000056655665556=28111010000000000"), "4000056655665556=28111010000000000");
    // With decoding off, only the two track edits fill; the eight parsed fields stay empty.
    EXPECT_EQ(Fields(), (Lines{"B4000056655665556^DOE JR/JOHN A.MR^2811101000000000",
                               "4000056655665556=28111010000000000", "", "", "", "", "", "", "", ""}));

    // Ticking the MSR page's box sets both DecodeData and ParseDecodeData, and leaves CheckBox1 on
    // the other tab unticked.
    Click("cbMsrDecodeData");
    EXPECT_FALSE(Ticked("CheckBox1")) << "the other tab's box stays as it was";
    EXPECT_TRUE(Members().Get("DecodeData").AsBool());
    EXPECT_TRUE(Members().Get("ParseDecodeData").AsBool());
    FeedOk(kSuffixCard);
    ASSERT_EQ(WaitForText("edAccountNum", "4000056655665556"), "4000056655665556") << "the handler re-armed data events";
    // These are parsed from the card. Track 2's "=2811101…" gives expiry 2811 and service code
    // 101. Track 1's "DOE JR/JOHN A.MR" gives last DOE, suffix JR, first JOHN, middle A and title
    // MR.
    EXPECT_EQ(Fields(), (Lines{"B4000056655665556^DOE JR/JOHN A.MR^2811101000000000",
                               "4000056655665556=28111010000000000", "101", "4000056655665556", "2811", "MR",
                               "JOHN", "A", "DOE", "JR"}));

    Click("CheckBox1");  // ticks this box only, and sets both control settings again
    EXPECT_TRUE(Ticked("cbMsrDecodeData"));
    Click("cbMsrDecodeData");  // unticked: decoding off
    EXPECT_TRUE(Ticked("CheckBox1"));
    EXPECT_FALSE(Members().Get("DecodeData").AsBool());
    EXPECT_TRUE(Log().empty()) << "swipes and boxes write no line";
}

TEST_F(MsrPage, ErrorAheadOfQueuedDataIsAnsweredContinue) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    // FreezeEvents keeps both the swipe and the error waiting in the device's queue until it is
    // lifted.
    Members().Put("FreezeEvents", true);
    FeedOk(kSuffixCard);
    FeedOk("error 203 3");
    Members().Put("FreezeEvents", false);
    // 13 lets the queued swipe through; its error then comes again with locus 2 and is cleared.
    EXPECT_EQ(WaitForLog(2), (Lines{"MSR Error #114/#203/#3", "MSR Error #114/#203/#2"}));
    EXPECT_EQ(Text("edTrack2"), "4000056655665556=28111010000000000") << "no ClearInput before the data came";
    // The device's queue ends empty.
    EXPECT_EQ(Feed("state").find("DataCount=0") != std::string::npos, true);
}

TEST_F(MsrPage, ErrorWithNothingQueuedClearsAndRearms) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    // An error with nothing queued is logged once with locus 2. The swipe after it must still
    // reach the page, and no second line is logged.
    FeedOk("card badstart");
    EXPECT_EQ(WaitForLog(1), (Lines{"MSR Error #114/#201/#2"}));
    FeedOk(kSuffixCard);
    EXPECT_EQ(WaitForText("edTrack2", "4000056655665556=28111010000000000"), "4000056655665556=28111010000000000")
        << "data events were re-armed";
    EXPECT_EQ(Log().size(), 1u);
}

// ---- Scanner ---------------------------------------------------------------------------------

class ScannerPage : public DevicePage {
protected:
    ScannerPage() : DevicePage(kScannerPage) {}
    // Writes the input mask and the lookup mask under the same entry name, both below IO\Scaner.
    void Masks(const char* name, const char* input, const char* lookup) {
        SetTerminalString("IO\\Scaner\\BarcodeInputMask", name, input);
        SetTerminalString("IO\\Scaner\\BarcodeLookupMask", name, lookup);
    }
    // Scans and waits for the scan to arrive on the page.
    void Scan(const std::string& data, const char* type = nullptr) {
        ::SetWindowTextA(Ctl("edScanInfo"), "");
        // edScanInfo was emptied just before this, so a scan repeating the previous data still
        // shows as a change for WaitForText.
        FeedOk("scan " + data + (type ? std::string(" ") + type : ""));
        ASSERT_EQ(WaitForText("edScanInfo", data), data);
    }
    Lines Fields() {
        return {Text("edScanInfo"), Text("edScanDataLabel"), Text("edScanDataType"), Text("edScanDataTypeName"),
                Text("edConvData")};
    }
};

// With no masks the page echoes the scan. Type 101 is named UPCA, while an untyped scan shows type
// 0 with no name; the converted data equals the scan both times.
TEST_F(ScannerPage, EmptyMasksShowTheScanAsReported) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    Scan("012345678905", "101");
    EXPECT_EQ(Fields(), (Lines{"012345678905", "", "101", "UPCA", "012345678905"}));
    Scan("F4006381333931");
    EXPECT_EQ(Fields(), (Lines{"F4006381333931", "", "0", "", "F4006381333931"}));
}

TEST_F(ScannerPage, TypeFromThePrefixWithDecodingOffAndOn) {
    // With decoding off, the input mask gives type 104, named EAN13, and data without the leading
    // F. With decoding on, the label already lacks the F and the type reads 0.
    Masks("EAN13", "F\\DDDDDDDDDDDDC", "DDDDDDDDDDDDC");
    ASSERT_NO_FATAL_FAILURE(BringUp());
    Scan("F4006381333931");
    EXPECT_EQ(Fields(), (Lines{"F4006381333931", "", "104", "EAN13", "4006381333931"})) << "the recognised type";
    Click("chDecodeData");
    Scan("F4006381333931");
    EXPECT_EQ(Fields(), (Lines{"F4006381333931", "4006381333931", "0", "", "4006381333931"}))
        << "as the scanner reports it";
}

TEST_F(ScannerPage, MaskEditedBetweenTwoScansChangesTheSecond) {
    // The lookup mask is read again for each scan, so editing it between scans moves the converted
    // prefix from 0 to 9.
    Masks("UPCA", "DDDDDDDDDDDC", "0\\DDDDDDDDDDDC");
    ASSERT_NO_FATAL_FAILURE(BringUp());
    Scan("012345678905", "101");
    EXPECT_EQ(Text("edConvData"), "0012345678905");
    SetTerminalString("IO\\Scaner\\BarcodeLookupMask", "UPCA", "9\\DDDDDDDDDDDC");
    Scan("012345678905", "101");
    EXPECT_EQ(Text("edConvData"), "9012345678905");
}

TEST_F(ScannerPage, VariantEntryLoadsAsItsCodeAndPicksTheInStoreLookup) {
    // A second EAN13 entry, "EAN13_DEF#2", loads as code 10402 with input mask S=21. A scan
    // starting 21 then takes its lookup DDDDD, so 2112345001999 becomes 12345.
    Masks("EAN13", "SSDDDDDDDDDDC", "SSDDDDDDDDDDC");
    Masks("EAN13_DEF#2", "S=21", "DDDDD");
    ASSERT_NO_FATAL_FAILURE(BringUp());
    Scan("2112345001999", "104");
    EXPECT_EQ(Text("edConvData"), "12345");
    const std::vector<std::string>& input = form_->InputMasks;
    bool loaded = false;
    // InputMasks is a flat list of code and mask pairs; i + 1 < size keeps a trailing odd item
    // from being read as a pair.
    for (size_t i = 0; i + 1 < input.size(); i += 2) loaded |= input[i] == "10402" && input[i + 1] == "S=21";
    EXPECT_TRUE(loaded);
    Scan("4006381333931", "104");
    EXPECT_EQ(Text("edConvData"), "4006381333931") << "other leading digits keep the base lookup";
}

TEST_F(ScannerPage, ErrorEventIsLoggedAndDataEventsRearmed) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    // The error is logged as #114/#0/#2, and the scan after it must still arrive, which needs data
    // events armed again.
    FeedOk("error 0 2");
    EXPECT_EQ(WaitForLog(1), (Lines{"Scanner Error #114/#0/#2"}));
    Scan("4006381333931", "104");
}

// Each text the scan data edit is given, in order.
std::vector<std::string>* g_scanTexts = nullptr;
// Holds the edit's own procedure, so the recorder forwards every message to it and the test can
// put it back.
WNDPROC g_editProc = nullptr;
LRESULT CALLBACK RecordingEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_SETTEXT's lParam is the new text. Texts are recorded only while g_scanTexts is set and
    // the text pointer is not null.
    if (message == WM_SETTEXT && g_scanTexts && lParam) g_scanTexts->push_back(reinterpret_cast<const char*>(lParam));
    return ::CallWindowProcA(g_editProc, window, message, wParam, lParam);
}

TEST_F(ScannerPage, TwoScansQueuedDuringAHandlerComeOneAfterTheOther) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    std::vector<std::string> texts;
    g_scanTexts = &texts;
    // SetWindowLongPtrA returns the procedure it replaces, which is saved for forwarding and for
    // restoring.
    g_editProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(Ctl("edScanInfo"), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingEditProc)));
    Members().Put("FreezeEvents", true);  // both wait in the device's queue
    FeedOk("scan 11111111");
    FeedOk("scan 22222222");
    Members().Put("FreezeEvents", false);
    EXPECT_EQ(WaitForText("edScanInfo", "22222222"), "22222222");
    ::SetWindowLongPtrA(Ctl("edScanInfo"), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_editProc));
    // The original procedure is back in place and the pointer is cleared here, both before `texts`
    // leaves scope.
    g_scanTexts = nullptr;
    // Exactly two texts, in order: the first scan was shown before the second, with none skipped
    // or repeated.
    EXPECT_EQ(texts, (Lines{"11111111", "22222222"}));
    EXPECT_NE(Feed("state").find("DataCount=0"), std::string::npos);
}

// ---- Line display ----------------------------------------------------------------------------

class LineDisplayPage : public DevicePage {
protected:
    LineDisplayPage() : DevicePage(kLineDisplayPage) {}
    // The display as the device shows it: its two rows and their blink flags.
    Lines Shown() {
        // The reply "OK a|b|c|d" loses its "OK " and is split at each bar. On the last piece, find
        // returns npos and substr takes the rest, so "OK x|y" gives {"x", "y"}.
        std::string reply = Feed("show");
        EXPECT_EQ(reply.rfind("OK ", 0), 0u) << reply;
        reply.erase(0, 3);
        Lines parts;
        for (size_t at = 0;;) {
            const size_t bar = reply.find('|', at);
            parts.push_back(reply.substr(at, bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        return parts;
    }
    // LB_SETCURSEL changes the selection without sending LBN_SELCHANGE, so this alone does not
    // trigger the auto test.
    void SelectCharacter(int item) { ::SendMessageA(Ctl("lbLDTestChsrList"), LB_SETCURSEL, item, 0); }
};

TEST_F(LineDisplayPage, ThreeLinesOnTwoRowsAllBlinking) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    SetText("memLineSimpDisp", "first\r\nsecond\r\nthird");
    Click("cbBlink");
    Click("btnDisplayText");
    // Three memo lines go onto two 20-column rows: the third is dropped and the first two are
    // padded to 20. The blink masks carry a 1 per character, 5 for "first" and 6 for "second".
    EXPECT_EQ(Shown(), (Lines{"first               ", "second              ", "11111000000000000000",
                              "11111100000000000000"}));
    Click("cbBlink");
    SetText("memLineSimpDisp", "");
    Click("btnDisplayText");
    EXPECT_EQ(Shown(), (Lines{std::string(20, ' '), std::string(20, ' '), std::string(20, '0'), std::string(20, '0')}))
        << "an empty memo still clears";
    EXPECT_TRUE(Log().empty());
}

TEST_F(LineDisplayPage, TestCharSendsTheSelectedCode) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    Click("Button13");  // nothing selected
    EXPECT_TRUE(Log().empty());
    SelectCharacter(64);  // the item "65"
    Click("Button13");
    SelectCharacter(9);  // "10", a line feed, logged raw
    Click("Button13");
    EXPECT_EQ(Log(), (Lines{"Line Display.DisplayText('A',0) = 0", "Line Display.DisplayText('\n',0) = 0"}));
    const Lines shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].substr(0, 1), "A");

    // Auto test: a click on the list runs it at once, but only while ticked.
    HWND list = Ctl("lbLDTestChsrList");
    auto clickList = [&](int item) {
        SelectCharacter(item);
        ::SendMessageA(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
    };
    // Unticked, the selection change logs nothing, so the log stays at the two lines above.
    clickList(65);
    EXPECT_EQ(Log().size(), 2u);
    Click("cbLDAutoTest");
    // Item 65 is the text "66", so the character sent is 'B'.
    clickList(65);
    EXPECT_EQ(Log().back(), "Line Display.DisplayText('B',0) = 0");
}

TEST_F(LineDisplayPage, CharacterSetButtonsLogTheResultCode) {
    ASSERT_NO_FATAL_FAILURE(BringUp());
    Click("Button10");
    EXPECT_EQ(Text("edLDCharSet"), "437");
    // "-1", "x1" and an empty edit are each rejected on the page with the not-a-valid-number line;
    // none of them reaches the device.
    for (const char* typed : {"-1", "x1", ""}) {
        SetText("edLDCharSet", typed);
        Click("Button11");
    }
    Click("Button12");
    EXPECT_EQ(Text("edLDCharSetList"), "437,850,1252,997,998");
    SetText("edLDCharSet", "850");
    Click("Button11");
    // 0 is sent and the device answers 106, so CharacterSet stays at 850.
    SetText("edLDCharSet", "0");
    Click("Button11");
    EXPECT_EQ(Log(), (Lines{"Line Display: Get CharacterSet = 0", "ERROR!!! Value is not a valid number",
                            "ERROR!!! Value is not a valid number", "ERROR!!! Value is not a valid number",
                            "Line Display: Get CharacterSetList = 0", "Line Display: Set CharacterSet = 0",
                            "Line Display: Set CharacterSet = 106"}));
    EXPECT_EQ(Members().Get("CharacterSet").AsLong(), 850) << "0 was sent and refused";
}

// ---- Scale -----------------------------------------------------------------------------------

class ScalePage : public DevicePage {
protected:
    ScalePage() : DevicePage(kScalePage) {}
};

TEST_F(ScalePage, LifeCycleOnly) {
    ASSERT_NO_FATAL_FAILURE(BringUp());  // open, claim and enable succeed
    Click("btnReleaseScale");
    Click("btnCloseScale");
    // Button8 reads State, which logs OPOS_S_CLOSED after the close.
    Click("Button8");
    EXPECT_EQ(Log(), (Lines{"Scale: RELEASE = OPOS_SUCCESS", "Scale: CLOSE = OPOS_SUCCESS",
                            "Scale.State = OPOS_S_CLOSED"}));
}

}  // namespace
}  // namespace endtoend
