#pragma once
// Our OPOS POS printer control object (OposControls.dll, registered) as a program uses it, for
// end-to-end runs: created by its CLSID on a thread with a message loop and called late-bound
// by OPOS member name. The control loads the service object the device key names.
#include <windows.h>
#include <oaidl.h>

#include <initializer_list>
#include <string>

#include "ControlThread.h"
#include "com_ptr.h"

namespace endtoend {

class PrinterControl {
public:
    PrinterControl();
    ~PrinterControl();  // closes the service when still open
    PrinterControl(const PrinterControl&) = delete;
    PrinterControl& operator=(const PrinterControl&) = delete;

    // Opens HKLM\...\POSPrinter\<deviceName>; OPOS_E_NOSERVICE when the control object could
    // not be created.
    long Open(const std::string& deviceName);
    // Sets DeviceEnabled; the ResultCode that follows.
    long SetEnabled(bool enabled);
    long PrintNormal(long station, const std::string& text);
    // Any method by name, arguments in call order; OPOS_E_FAILURE when the call itself failed.
    long Method(const wchar_t* name, std::initializer_list<VARIANT> args);
    long ResultCode();
    // A number property by name; OPOS_E_FAILURE when the call itself failed.
    long Number(const wchar_t* name);
    std::string Text(const wchar_t* name);
    // Sets a number property by name; the ResultCode that follows.
    long SetNumber(const wchar_t* name, long value);

    HRESULT CreateResult() const { return created_; }

private:
    template <typename Call>
    long OnThread(Call call);

    testsupport::ControlThread thread_;
    com_ptr<IDispatch> control_;  // touched on the control thread only
    HRESULT created_ = S_OK;
};

}  // namespace endtoend
