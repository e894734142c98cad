#pragma once
// A failed late-bound call, as the application's standard error box shows it: the control's
// own description when it raised an exception, else the system's text for the HRESULT.
#include <windows.h>
#include <oaidl.h>

#include <stdexcept>
#include <string>

namespace vantrel {

class OleError : public std::runtime_error {
public:
    OleError(HRESULT hr, const std::string& message) : std::runtime_error(message), hr_(hr) {}
    HRESULT Result() const noexcept { return hr_; }

private:
    HRESULT hr_;
};

// The system's message for hr without its line break; "Error 0x8..." when it has none.
std::string SystemErrorText(HRESULT hr);

// Throws the OleError of a failed IDispatch::Invoke. For DISP_E_EXCEPTION the EXCEPINFO's
// description (after its deferred fill-in) is the message; info's strings are freed either way.
[[noreturn]] void ThrowInvokeError(HRESULT hr, EXCEPINFO& info);

}  // namespace vantrel
