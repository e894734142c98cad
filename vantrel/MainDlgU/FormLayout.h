#pragma once
// The main window as data: every control with its kind, component name, caption or initial
// text, Tag, parent and rectangle, in creation order. The page/Tag scheme and the enabling by
// page walk this order.
#include <string>
#include <vector>

namespace vantrel {

class TForm1;

enum class ControlKind {
    PageControl,  // a tab control; its tab sheets follow as children
    TabSheet,     // one page of a page control, filling its display area
    Panel,        // a plain container
    StatusPanel,  // a caption with a lowered inner bevel
    GroupBox,
    Label,
    Edit,
    ReadOnlyEdit,
    Memo,
    ComboList,    // drop-down list, no typing
    ListBox,
    Button,
    CheckBox,
    CheckedBox,   // a check box ticked at start
    SpeedToggle,  // a speed button that stays down until clicked again, caption in its own colour
    SpeedButton,  // a speed button that springs back
};

using ClickHandler = void (TForm1::*)(int sender);

struct ControlDef {
    ControlKind kind;
    std::string name;
    std::string caption;
    int tag;
    std::string parent;  // a component name; empty for the form itself
    int x, y, width, height;
    ClickHandler onClick = nullptr;   // a button's or box's click, a list box's selection
    ClickHandler onChange = nullptr;  // an edit's text or a page control's page changed
};

// The form's controls in creation order.
const std::vector<ControlDef>& FormControls();

// Component names of the page's common controls, by Tag.
struct PageControlNames {
    const char* sheet;
    const char* pageCaption;
    const char* systemLabel;
    const char* systemList;
    const char* deviceLabel;
    const char* deviceList;
    const char* init;
    const char* open;
    const char* timeoutLabel;
    const char* timeout;
    const char* claim;
    const char* enable;
    const char* release;
    const char* close;
    const char* queryState;
};
extern const PageControlNames kPageControlNames[6];

// Client area of the form and the log panel's height.
constexpr int kClientWidth = 536;
constexpr int kClientHeight = 378;
constexpr int kLogPanelHeight = 82;

}  // namespace vantrel
