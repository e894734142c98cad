#pragma once
// The default source interface of a control object, from its type information: through
// IProvideClassInfo; else the coclass in the type library registered for its class identifier;
// else the coclass in the library that holds its dispatch type information. The first of these
// that the control accepts (a registration may be stale) is taken. Any vendor's control that
// describes itself this way can raise its events into our sink.
#include <windows.h>
#include <oaidl.h>
#include <wrl/client.h>

#include <functional>
#include <map>
#include <string>

namespace vantrel {

struct EventSourceInfo {
    IID iid = IID_NULL;
    Microsoft::WRL::ComPtr<ITypeInfo> typeInfo;  // of the source interface
    std::map<DISPID, std::string> names;         // its members by DISPID
};

// S_OK and the first source that `usable` accepts; an error HRESULT when the control names no
// usable default source interface.
[[nodiscard]] HRESULT FindEventSource(IDispatch* control, const CLSID& clsid,
                                      const std::function<bool(const IID&)>& usable, EventSourceInfo& source);

}  // namespace vantrel
