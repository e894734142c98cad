// Cash drawer page: kick the drawer, ask for its switch, and show what the device reports.
#include <string>

#include "MainDlgU.h"

namespace vantrel {

void TForm1::btnOpenDrawerClick(int) {
    OposControl* control = ControlByTag(0);
    if (!control) return;
    const long result = control->Members().Call("OpenDrawer").AsLong();
    Log("OpenDrawer Result = #" + std::to_string(result));
}

void TForm1::btnDrawerStatusClick(int) {
    OposControl* control = ControlByTag(0);
    if (!control) return;
    if (control->Members().Get("CapStatus").AsBool()) ShowDrawerStatus(control->Members().Get("DrawerOpened").AsBool());
}

void TForm1::DrawerStatusUpdateEvent(long data) { ShowDrawerStatus(data != 0); }

void TForm1::ShowDrawerStatus(bool opened) {
    SetCaption(IndexOf("pnlDrawerStatus"), opened ? "Drawer is Opend" : "Drawer is Closed", kFormFontColor);
}

}  // namespace vantrel
