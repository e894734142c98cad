#pragma once
// TForm1, the tester's one window: six device pages in a page control, the log list with its
// Clear button and the Options menu. One object per window; the handlers of every page are its
// members, and they find their page by the Tag of the control that was clicked.
#include <windows.h>

#include <array>
#include <exception>
#include <stdexcept>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FormLayout.h"
#include "OposControl.h"
#include "WindowBase.h"

namespace vantrel {

// Where the form reads its registry settings and how it shows a message box. The program uses
// the defaults; a test gives its own keys and a box that does not block.
struct FormSettings {
    std::string oposRoot = "SOFTWARE\\OLEforRetail\\ServiceOPOS\\";  // below HKEY_LOCAL_MACHINE
    std::string terminalRoot;  // empty: the terminal root of the command line (RegUtils)
    std::function<void(HWND owner, const std::string& text, const std::string& caption, UINT type)> messageBox;
    // The picture dialog (filter, preset file name): the chosen path, or nothing when cancelled.
    std::function<std::optional<std::string>(HWND owner, const std::string& filter, const std::string& fileName)>
        pictureDialog;
};

// Colours of the toggle captions.
constexpr COLORREF kCaptionRed = RGB(255, 0, 0);
constexpr COLORREF kCaptionGreen = RGB(0, 128, 0);
constexpr COLORREF kFormFontColor = 0xFF000000;  // the caption in the form's own text colour

// Menu command identifiers.
enum : UINT { ID_REGISTRY_LINK = 100, ID_EXIT = 101, ID_FIRST_CONTROL = 1000 };

class TForm1 final : public WindowBase {
public:
    explicit TForm1(FormSettings settings = {});
    ~TForm1() override;

    // Creates the window and runs start-up; false when the window could not be made.
    bool CreateForm();

    // ---- Reach into the form by component name (handlers, tests) ------------------------
    int IndexOf(const std::string& name) const;  // -1 when there is none
    HWND Control(const std::string& name) const;
    const ControlDef& Def(int index) const { return FormControls()[static_cast<size_t>(index)]; }
    bool IsDown(const std::string& name) const;
    COLORREF FontColor(const std::string& name) const;
    HMENU MainMenu1() const { return menu_; }
    static constexpr const char* OpenPictureDialog1Filter = "Bitmaps (*.bmp)|*.bmp";

    // ---- Form state ----------------------------------------------------------------------
    std::array<std::string, 2> EnableTexts;           // [false] "DISABEL", [true] "ENABEL"
    std::vector<std::string> InputMasks, LookupMasks;  // flat pairs: code text, mask text

    // ---- Lookup routines by Tag ---------------------------------------------------------
    OposControl* ControlByTag(int tag) const;
    std::string PageNameByTag(int tag) const;
    std::string SystemTextByTag(int tag) const;
    std::string DeviceNameByTag(int tag) const;
    int EnableButtonByTag(int tag) const;  // index of the Enable speed button, -1 for none
    int TimeoutByTag(int tag) const;
    void UpdateEnableButton(int button);
    void SetPageControlsEnabled(int tag, bool setupEnabled);

    // ---- Handlers (sender: the index of the clicked control) ----------------------------
    void btnClearListClick(int sender);
    void RegistryLink1Click();
    void Exit1Click();
    // Device life cycle
    void InitOPOSClick(int sender);
    void btnOpenLDClick(int sender);
    void btnClaimLDClick(int sender);
    void chEnableLD_Click(int sender);
    void btnReleseLDClick(int sender);
    void btnCloseLDClick(int sender);
    void btnQStateCDClick(int sender);
    // Cash drawer page
    void btnOpenDrawerClick(int sender);
    void btnDrawerStatusClick(int sender);
    void DrawerStatusUpdateEvent(long data);
    // Line display page
    void btnDisplayTextClick(int sender);
    void btnClearSimpDispClick(int sender);
    void Button13Click(int sender);
    void lbLDTestChsrListClick(int sender);
    // MSR page
    void MsrDataEvent(long status);
    void MsrErrorEvent(long resultCode, long resultCodeExtended, long errorLocus, long& errorResponse);
    void chDecodeDataClick(int sender);  // also the scanner page's
    void btnNcrClearClick(int sender);
    // Printer page
    void btnPrintTestClick(int sender);
    void btnPrintChrPageClick(int sender);
    void sbPrintTransactionClick(int sender);
    void btnPrintBarcodeClick(int sender);
    void edBarCodeChange(int sender);
    void cbEAN128NibbleClick(int sender);
    void sbSelFileClick(int sender);
    void Button3Click(int sender);
    void Button4Click(int sender);
    void printBmpClick(int sender);
    void PageControl2Change(int sender);
    void btnPtrGetCSClick(int sender);  // character sets, also the line display page's
    void btnPtrSetCSClick(int sender);
    void btnGetPtrChrListClick(int sender);
    // Scanner page
    void ScannerDataEvent(long status);
    void ScannerErrorEvent(long resultCode, long resultCodeExtended, long errorLocus, long& errorResponse);
    void btnScanClearClick(int sender);

    // The application's standard error box for a failure that reached the message boundary.
    void ShowException(const std::exception& error);
    // The title of the message boxes: the executable's name, since no title is set.
    static std::string ApplicationTitle();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct ControlState {
        HWND hwnd = nullptr;
        COLORREF fontColor = kFormFontColor;
        bool down = false;
    };

    // Start-up
    void CreateControls();
    HWND CreateControl(const ControlDef& def, int index);
    void FormCreate();
    void ShowFirstPages();
    void FillDeviceLists();
    void FillSystemCombos();
    void EnsureBarcodeMaskEntries();
    void LoadBarcodeMasks();
    void InitCaptionsAndLists();

    // Helpers of the handlers
    int TagOf(int index) const { return Def(index).tag; }
    void Log(const std::string& line);
    void ShowMessage(const std::string& text);
    void SetCaption(int index, const std::string& text, COLORREF color);
    void SetText(const std::string& name, const std::string& text);
    std::string TextOf(const std::string& name) const;
    bool IsTicked(const std::string& name) const;
    std::string ResultName(int tag, long code) const;
    std::string CurrentComboText(const std::string& name) const;
    void ShowDrawerStatus(bool opened);
    void UpdateTransactionButton(int button);
    void UpdateEAN128Nibble();
    void LogResultCode(int tag, const std::string& access);
    std::optional<std::string> PickPicture(const std::string& fileName);
    void EndStep(int sender, const char* member, const char* logText);
    void ShowPage(HWND pageControl);

    // Messages
    void OnCommand(UINT id, UINT code);
    void OnNotify(const NMHDR& header);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void Click(int index);

    FormSettings settings_;
    std::string terminalRoot_;
    HFONT font_ = nullptr;
    HMENU menu_ = nullptr;
    std::vector<ControlState> controls_;
    std::array<std::unique_ptr<OposControl>, 6> deviceControls_;  // CashDrawerCtl ... ScannerCtl
};

}  // namespace vantrel
