#pragma once
// The real main window, created in the test process on an apartment-threaded thread. Each test
// has its own registry keys for the OPOS device lists and the terminal settings (removed before
// and after), and message boxes are recorded instead of shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "MainDlgU.h"

namespace vantrel::testing {

struct ShownBox {
    std::string text;
    std::string caption;
    UINT type;
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Keys of this test below HKEY_LOCAL_MACHINE, ending in a backslash.
    std::string OposRoot() const { return key_ + "\\OPOS\\"; }
    std::string TerminalRoot() const { return key_ + "\\Terminal\\"; }
    // A device name under the OPOS root (class "CashDrawer" ...).
    void AddDevice(const std::string& deviceClass, const std::string& name);
    void SetTerminalString(const std::string& key, const std::string& name, const std::string& value);
    // The REG_SZ value, or "<missing>".
    std::string TerminalString(const std::string& key, const std::string& name) const;

    // Creates the form (the fixture's keys, recorded boxes); device lists from oposRoot when
    // given (a test of installed pieces reads the machine's OPOS tree).
    void CreateForm(const std::string& oposRoot = {});

    HWND Ctl(const std::string& name) const;
    void Click(const std::string& name);
    std::string Text(const std::string& name) const;
    void SetText(const std::string& name, const std::string& text);
    bool Enabled(const std::string& name) const;
    bool Ticked(const std::string& name) const;  // a check box
    std::vector<std::string> Items(const std::string& name) const;  // combo or list box
    void Select(const std::string& combo, const std::string& item);
    std::vector<std::string> Log() const;
    // Runs the thread's pending messages; true when WM_QUIT came among them.
    bool Pump();
    // Runs messages until the control's text is `text` or the guard time has passed; the text.
    std::string WaitForText(const std::string& name, const std::string& text, DWORD guardMs = 20000);

    std::unique_ptr<TForm1> form_;
    std::vector<ShownBox> boxes_;
    // The picture dialogs shown (filter, preset file name), and what the user picks in them:
    // a path, or nothing for Cancel.
    std::vector<std::pair<std::string, std::string>> pictures_;
    std::optional<std::string> pictureAnswer_;

private:
    std::string key_;
    bool comReady_ = false;
};

// The log of the typical road on the Cash Drawer page: open Drawer1, claim, enable, open the
// drawer, release, close, query the state.
inline const std::vector<std::string> kTypicalRoadLog = {
    "Cash Drawer: OPEN(Drawer1) = OPOS_SUCCESS", "Cash Drawer: CLAIM = OPOS_SUCCESS",
    "Cash Drawer: ENABEL = OPOS_SUCCESS",        "OpenDrawer Result = #0",
    "Cash Drawer: RELEASE = OPOS_SUCCESS",       "Cash Drawer: CLOSE = OPOS_SUCCESS",
    "Cash Drawer.State = OPOS_S_CLOSED"};

}  // namespace vantrel::testing
