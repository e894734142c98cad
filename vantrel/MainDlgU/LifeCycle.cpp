// The device life cycle: one handler per column of buttons serves all six pages; the page is
// the Tag of the clicked button. Each step writes one log line; result codes are only logged.
#include <string>

#include "MainDlgU.h"
#include "OleError.h"
#include "OposResultText.h"

namespace vantrel {

// Picks a control class from the page's Tag and the selected system text. If no class comes back,
// nothing changes. Otherwise it creates the control and hooks events for three pages: drawer
// status updates for the cash drawer, and data and error events for MSR and scanner. Pages 1, 3
// and 4 hook no events at all. The new control replaces any earlier one for the page.
void TForm1::InitOPOSClick(int sender) {
    const int tag = TagOf(sender);
    const ControlClass* type = ChooseControlClass(tag, SystemTextByTag(tag));
    if (!type) return;
    try {
        std::unique_ptr<OposControl> control = OposControl::Create(*type);
        ControlEvents events;
        events.onHandlerFailure = [this](const std::exception& error) { ShowException(error); };
        switch (tag) {
        case 0:
            events.onStatusUpdateEvent = [this](long data) { DrawerStatusUpdateEvent(data); };
            control->HookEvents(std::move(events));
            break;
        case 2:
            events.onDataEvent = [this](long status) { MsrDataEvent(status); };
            events.onErrorEvent = [this](long rc, long extended, long locus, long& response) {
                MsrErrorEvent(rc, extended, locus, response);
            };
            control->HookEvents(std::move(events));
            // MSR starts with data events on and DecodeData off.
            control->Members().Put("DataEventEnabled", true);
            control->Members().Put("DecodeData", false);
            break;
        case 5:
            events.onDataEvent = [this](long status) { ScannerDataEvent(status); };
            events.onErrorEvent = [this](long rc, long extended, long locus, long& response) {
                ScannerErrorEvent(rc, extended, locus, response);
            };
            control->HookEvents(std::move(events));
            control->Members().Put("DataEventEnabled", true);
            // For the scanner, DecodeData is turned off only when the chosen class's name is not
            // "TCoscan".
            if (std::string(type->name) != "TCoscan") control->Members().Put("DecodeData", false);
            break;
        default: break;
        }
        // Storing here, after the events are hooked, releases any control this page held before.
        deviceControls_[static_cast<size_t>(tag)] = std::move(control);
    } catch (const std::exception& error) {
        // Any failure during creation or hooking shows the box and posts WM_CLOSE, so the window
        // closes after the box returns. The early return leaves the page in its set-up state.
        ShowMessage(std::string("Error Loading VCLs\r") + error.what() + "\r\rAPPLICATION WILL BE TERMINATED !");
        ::PostMessageA(Handle(), WM_CLOSE, 0, 0);
        return;
    }
    // On this page, set-up controls are disabled and all its other controls are enabled.
    SetPageControlsEnabled(tag, false);
}

void TForm1::btnOpenLDClick(int sender) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    const std::string name = DeviceNameByTag(tag);
    // Opens the device selected in the page's device list, or an empty name if none is selected.
    const long result = control->Members().Call("Open", {name}).AsLong();
    Log(PageNameByTag(tag) + ": OPEN(" + name + ") = " + ResultName(tag, result));
    // For the cash drawer only: if the device reports no status capability, the status panel shows
    // a notice.
    if (tag == 0 && !control->Members().Get("CapStatus").AsBool())
        SetCaption(IndexOf("pnlDrawerStatus"), "NO DRAWER STATUS CAPACITY", kFormFontColor);
}

void TForm1::btnClaimLDClick(int sender) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    // The timeout comes from the page's timeout edit, or 10 when it cannot be parsed.
    const long result = control->Members().Call("Claim", {TimeoutByTag(tag)}).AsLong();
    Log(PageNameByTag(tag) + ": CLAIM = " + ResultName(tag, result));
}

void TForm1::chEnableLD_Click(int sender) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    // Click has already flipped the toggle, so down is true when the user has just asked to
    // enable.
    const bool down = IsDown(Def(sender).name);
    control->Members().Put("DeviceEnabled", down);
    UpdateEnableButton(sender);
    // MSR and scanner turn data events back on after every change of the enable state, disabling
    // included.
    if (tag == 2 || tag == 5) control->Members().Put("DataEventEnabled", true);
    // Setting a property returns nothing, so the step's outcome is read from ResultCode.
    const long result = control->Members().Get("ResultCode").AsLong();
    Log(PageNameByTag(tag) + ": " + EnableTexts[down] + " = " + ResultName(tag, result));
    // The Enable button's index is passed as sender, so the status handler reads Tag 0.
    if (tag == 0) btnDrawerStatusClick(sender);
}

void TForm1::btnReleseLDClick(int sender) { EndStep(sender, "Release", "RELEASE"); }

void TForm1::btnCloseLDClick(int sender) { EndStep(sender, "Close", "CLOSE"); }

// Release and Close, alike but for the member called and the log text. The Enable button goes
// up first; DeviceEnabled is left to the device.
void TForm1::EndStep(int sender, const char* member, const char* logText) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    // Forces the Enable toggle up and its caption back to "Click to Enable" before the call,
    // whatever the call returns.
    const int button = EnableButtonByTag(tag);
    controls_[static_cast<size_t>(button)].down = false;
    UpdateEnableButton(button);
    const long result = control->Members().Call(member).AsLong();
    Log(PageNameByTag(tag) + ": " + logText + " = " + ResultName(tag, result));
}

void TForm1::btnQStateCDClick(int sender) {
    const int tag = TagOf(sender);
    OposControl* control = ControlByTag(tag);
    if (!control) return;
    const long state = control->Members().Get("State").AsLong();
    // The state value is named through the "STATE" table for the page's device class.
    Log(PageNameByTag(tag) + ".State = " + OposResultText("STATE", static_cast<int>(state), DeviceClassOfTag(tag), -1));
}

}  // namespace vantrel
