// Kept apart from the other test support, so a binary that never opens a service does not
// pull the service in.
#include "TestSupport.h"
#include "unique_resource.h"

namespace testsupport {

long OpenCashDrawer(tilbox::CSerialDraw& service, const std::wstring& deviceName, IDispatch* controlObject) {
    unique_bstr deviceClass(::SysAllocString(L"CashDrawer"));
    unique_bstr name(::SysAllocString(deviceName.c_str()));
    long rc = -1;
    service.OpenService(deviceClass.get(), name.get(), controlObject, &rc);
    return rc;
}

long OpenCashDrawer(tilbox::CSerialDraw& service, const std::string& deviceName, IDispatch* controlObject) {
    return OpenCashDrawer(service, std::wstring(deviceName.begin(), deviceName.end()), controlObject);
}

}  // namespace testsupport
