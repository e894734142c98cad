/*
 * Sets up each form test in its own registry subtree and drives the real main window through plain
 * window messages. SetUp starts OLE and builds a per-test key under HKEY_LOCAL_MACHINE from the
 * suite and test names, and TearDown removes that key again. CreateForm hands the form settings
 * whose message-box and picture-dialog callbacks record into boxes_ and pictures_, so no dialog
 * ever blocks. The other helpers read and write controls by name and run the thread's messages, so
 * an action's effect can be checked as soon as the call returns.
 */
#include "FormFixture.h"

#include <ole2.h>

#include "unique_resource.h"

namespace vantrel::testing {
namespace {

// Parent of every test's key; TearDown tries to remove it after each test, and that only succeeds
// once it is empty.
constexpr char kTestRoot[] = "SOFTWARE\\PosKitTest";

}  // namespace

void FormTest::SetUp() {
    // SUCCEEDED also accepts S_FALSE (already initialised on this thread), and that call must be
    // matched by OleUninitialize too, which comReady_ records.
    comReady_ = SUCCEEDED(::OleInitialize(nullptr));
    ASSERT_TRUE(comReady_);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Example: suite LifeCycle, test TypicalRoad gives
    // SOFTWARE\PosKitTest\Vantrel.LifeCycle.TypicalRoad, so no two tests share a key; the delete
    // below clears what an interrupted earlier run left.
    key_ = std::string(kTestRoot) + "\\Vantrel." + info->test_suite_name() + "." + info->name();
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
}

void FormTest::TearDown() {
    // The form goes first, while OLE is still up, so it can release its objects; Pump then runs
    // the messages its destruction left queued.
    form_.reset();
    Pump();
    const LONG rc = ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    // ERROR_FILE_NOT_FOUND is accepted because a test that wrote nothing has no key to remove.
    EXPECT_TRUE(rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) << "removing " << key_ << ": " << rc;
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTestRoot);  // goes only when no other test's key is left
    if (comReady_) ::OleUninitialize();
}

void FormTest::AddDevice(const std::string& deviceClass, const std::string& name) {
    unique_hkey key;
    // RegCreateKeyExA also creates the missing parent keys; only the key is made, with no values.
    ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, (OposRoot() + deviceClass + "\\" + name).c_str(), 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
}

void FormTest::SetTerminalString(const std::string& key, const std::string& name, const std::string& value) {
    // RegSetKeyValueA creates the subkey if needed; the size counts the terminating null.
    ASSERT_EQ(::RegSetKeyValueA(HKEY_LOCAL_MACHINE, (TerminalRoot() + key).c_str(), name.c_str(), REG_SZ,
                                value.c_str(), static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
}

std::string FormTest::TerminalString(const std::string& key, const std::string& name) const {
    // A value of 512 bytes or more does not fit, so the read fails and reports "<missing>", as
    // does a value that is not REG_SZ.
    char data[512] = {};
    DWORD size = sizeof data;
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, (TerminalRoot() + key).c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr,
                       data, &size) != ERROR_SUCCESS)
        return "<missing>";
    return data;
}

void FormTest::CreateForm(const std::string& oposRoot) {
    FormSettings settings;
    settings.oposRoot = oposRoot.empty() ? OposRoot() : oposRoot;
    settings.terminalRoot = TerminalRoot();
    // Both callbacks capture this, so the form must not outlive the fixture; TearDown resets form_
    // first.
    settings.messageBox = [this](HWND, const std::string& text, const std::string& caption, UINT type) {
        boxes_.push_back({text, caption, type});
    };
    settings.pictureDialog = [this](HWND, const std::string& filter, const std::string& fileName) {
        pictures_.push_back({filter, fileName});
        // Read when the dialog is shown, so a test sets pictureAnswer_ before the click; nullopt
        // stands for Cancel.
        return pictureAnswer_;
    };
    form_ = std::make_unique<TForm1>(settings);
    // An ASSERT in a helper only leaves the helper; the calling test goes on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(form_->CreateForm());
}

HWND FormTest::Ctl(const std::string& name) const {
    HWND hwnd = form_->Control(name);
    // EXPECT rather than ASSERT because const helpers that return values call this; a null handle
    // is reported with its name and handed back.
    EXPECT_NE(hwnd, nullptr) << name;
    return hwnd;
}

// SendMessageA is synchronous, so the click handler has run when Click returns; a disabled button
// ignores BM_CLICK.
void FormTest::Click(const std::string& name) { ::SendMessageA(Ctl(name), BM_CLICK, 0, 0); }

std::string FormTest::Text(const std::string& name) const {
    char text[512] = {};
    ::GetWindowTextA(Ctl(name), text, sizeof text);
    return text;
}

void FormTest::SetText(const std::string& name, const std::string& text) { ::SetWindowTextA(Ctl(name), text.c_str()); }

bool FormTest::Enabled(const std::string& name) const { return ::IsWindowEnabled(Ctl(name)) != FALSE; }

bool FormTest::Ticked(const std::string& name) const {
    return ::SendMessageA(Ctl(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::vector<std::string> FormTest::Items(const std::string& name) const {
    HWND list = Ctl(name);
    char className[32] = {};
    ::GetClassNameA(list, className, sizeof className);
    // Combo boxes and list boxes answer the same questions with different messages.
    const bool combo = lstrcmpiA(className, "ComboBox") == 0;
    const LRESULT count = ::SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::string> items;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length =
            ::SendMessageA(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // The reported length leaves out the null, hence +1; an error (-1) gives an empty buffer
        // and an empty item.
        std::string text(length < 0 ? 0 : static_cast<size_t>(length) + 1, '\0');  // a log line can be long
        if (!text.empty())
            ::SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text.data()));
        // Uses the length, not the null, so the item is exactly the control's text.
        items.emplace_back(text.c_str(), text.empty() ? 0 : text.size() - 1);
    }
    return items;
}

void FormTest::Select(const std::string& combo, const std::string& item) {
    // Starting index -1 searches the whole list; the match is whole-string and case-insensitive.
    const LRESULT index = ::SendMessageA(Ctl(combo), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(item.c_str()));
    ASSERT_NE(index, CB_ERR) << item << " in " << combo;
    ::SendMessageA(Ctl(combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<std::string> FormTest::Log() const { return Items("ListBox1"); }

bool FormTest::Pump() {
    bool quit = false;
    MSG message{};
    // WM_QUIT does not stop the loop: it is noted and the remaining messages are still dispatched.
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return quit;
}

std::string FormTest::WaitForText(const std::string& name, const std::string& text, DWORD guardMs) {
    // With the default guard of 20000 ms, the loop ends at most about 50 ms after 20 seconds.
    const ULONGLONG end = ::GetTickCount64() + guardMs;
    std::string now = Text(name);
    while (now != text && ::GetTickCount64() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
        now = Text(name);
    }
    return now;
}

}  // namespace vantrel::testing
