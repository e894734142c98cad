#pragma once
// One of our registered OPOS control objects as a program uses it, for end-to-end runs: created
// by its CLSID on a thread with a message loop, called late-bound by OPOS member name there.
// The control loads the service object the device key names.
#include <windows.h>
#include <oaidl.h>

#include <initializer_list>
#include <string>

#include "ControlThread.h"
#include "OposNumbers.h"
#include "com_ptr.h"

namespace endtoend {

class ControlOnThread {
public:
    explicit ControlOnThread(const CLSID& clsid);
    virtual ~ControlOnThread();  // closes the service when still open
    ControlOnThread(const ControlOnThread&) = delete;
    ControlOnThread& operator=(const ControlOnThread&) = delete;

    // Opens the device of the control's class; the OPOS result, or OPOS_E_NOSERVICE when the
    // control object could not be created (see CreateResult).
    long Open(const std::string& deviceName);
    // Sets DeviceEnabled; the ResultCode that follows.
    long SetEnabled(bool enabled);
    // A method by name, arguments in call order; OPOS_E_FAILURE when the call itself failed.
    long Method(const wchar_t* name, std::initializer_list<VARIANT> args);

    HRESULT CreateResult() const { return created_; }

protected:
    // Runs call() -> long on the control thread; OPOS_E_NOSERVICE when there is no control.
    template <typename Call>
    long OnThread(Call call) {
        long rc = opos::OPOS_E_NOSERVICE;
        thread_.Run([&] {
            if (control_) rc = call();
        });
        return rc;
    }
    // Method, already on the control thread.
    long CallHere(const wchar_t* name, std::initializer_list<VARIANT> args);
    // Puts a property by name and reads the ResultCode that follows, on the control thread.
    long PutHere(const wchar_t* name, VARIANT value);

    testsupport::ControlThread thread_;
    com_ptr<IDispatch> control_;  // touched on the control thread only
    HRESULT created_ = S_OK;
};

}  // namespace endtoend
