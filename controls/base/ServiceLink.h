#pragma once
// A control object's hold on its service object and the OPOS state it answers for: loading
// the service named by the device key, calling it late-bound by name, and the answers of a
// closed device (OPOS_E_CLOSED, OPOS_S_CLOSED) before Open, after a failed Open and after Close.
#include <windows.h>
#include <oaidl.h>

#include <optional>
#include <string>

#include "com_ptr.h"

namespace controls {

class ServiceLink {
public:
    explicit ServiceLink(const wchar_t* deviceClass) : deviceClass_(deviceClass) {}
    ~ServiceLink();  // closes a service still open
    ServiceLink(const ServiceLink&) = delete;
    ServiceLink& operator=(const ServiceLink&) = delete;

    bool IsOpen() const noexcept { return static_cast<bool>(service_); }

    // Creates the service of the device key and calls its OpenService with `callback`, the
    // control's IDispatch for the service's events. The service is kept only when that succeeds.
    long Open(const std::wstring& deviceName, IDispatch* callback);
    // CloseService, then the service object is let go.
    long Close();

    // A service method by name with the caller's arguments (byref ones pass through); its pRC.
    long Call(const wchar_t* method, DISPPARAMS* args);
    long GetNumber(long index);
    BSTR GetString(long index);  // a new BSTR, empty while closed; null only out of memory
    // The ResultCode that follows.
    long SetNumber(long index, long value);
    long SetString(long index, BSTR value);

    long ResultCode();
    long ResultCodeExtended();
    long State();
    long OpenResult() const noexcept { return openResult_; }

private:
    long Own(long rc) noexcept {
        ownResult_ = rc;
        return rc;
    }
    // The result of a failed late-bound call: a member the service lacks, or a failing call.
    long Failed(HRESULT hr) noexcept;

    std::wstring deviceClass_;
    com_ptr<IDispatch> service_;
    std::optional<long> ownResult_;  // a result the control gave itself while open
    long openResult_ = 0;
};

}  // namespace controls
