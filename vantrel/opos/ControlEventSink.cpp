/*
 * Receives a control's outgoing events through IDispatch and passes three of them to the callbacks
 * in ControlEvents. EventConnection::Connect calls Disconnect, finds the control's event interface
 * with FindEventSource, builds an EventSink from that interface's id, names and type info, and
 * advises it on the control. Invoke maps the DISPID to an event name. Dispatch reads the arguments
 * as longs, and for ErrorEvent StoreLong writes the handler's response back. Exceptions thrown by
 * handlers go to onHandlerFailure and never leave Invoke.
 */
#include "ControlEventSink.h"

#include <ocidl.h>

#include <exception>
#include <stdexcept>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace vantrel {
namespace {

VARIANT* Target(VARIANTARG& arg) {
    // An argument passed as a reference to a VARIANT is followed to the VARIANT it points at.
    return V_VT(&arg) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(&arg) : &arg;
}

long LongOf(VARIANTARG& arg) {
    VARIANT* value = Target(arg);
    VARIANT converted;
    ::VariantInit(&converted);
    // A value that does not convert to VT_I4 reads as 0.
    if (FAILED(::VariantChangeType(&converted, value, 0, VT_I4))) return 0;
    return V_I4(&converted);
}

// Writes a by-reference long argument back in the type the control passed.
void StoreLong(VARIANTARG& arg, long number) {
    VARIANT* value = Target(arg);
    switch (V_VT(value)) {
    case VT_BYREF | VT_I4: *V_I4REF(value) = number; break;
    case VT_BYREF | VT_I2: *V_I2REF(value) = static_cast<SHORT>(number); break;
    // A plain VT_I4 is written only when it was reached through a VARIANT reference; a by-value
    // argument carries nothing back.
    case VT_I4: if (value != &arg) V_I4(value) = number; break;
    case VT_I2: if (value != &arg) V_I2(value) = static_cast<SHORT>(number); break;
    default: break;
    }
}

}  // namespace

EventSink::EventSink(EventSourceInfo source, ControlEvents handlers)
    : source_(std::move(source)), handlers_(std::move(handlers)) {}

HRESULT EventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // Besides IUnknown and IDispatch, the sink answers for the event interface it was built for.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == source_.iid) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG EventSink::AddRef() { return static_cast<ULONG>(++refs_); }

ULONG EventSink::Release() {
    const LONG left = --refs_;
    // The sink deletes itself when the last reference goes.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = source_.typeInfo ? 1 : 0;
    return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // Only index 0 exists, and only when type info was found.
    if (index != 0 || !source_.typeInfo) return DISP_E_BADINDEX;
    return source_.typeInfo.CopyTo(info);
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!source_.typeInfo) return E_NOTIMPL;
    return source_.typeInfo->GetIDsOfNames(names, count, ids);
}

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    const auto name = source_.names.find(id);
    if (name == source_.names.end()) return S_OK;  // an event we do not follow
    // An event without parameters is dispatched with an empty argument list.
    DISPPARAMS none{};
    try {
        Dispatch(name->second, params ? *params : none);
    } catch (const std::exception& error) {
        if (handlers_.onHandlerFailure) handlers_.onHandlerFailure(error);
    } catch (...) {
        if (handlers_.onHandlerFailure) handlers_.onHandlerFailure(std::runtime_error("unexpected failure"));
    }
    // S_OK is returned even after a handler failed.
    return S_OK;
}

void EventSink::Dispatch(const std::string& name, DISPPARAMS& params) {
    // Arguments arrive last first; arg(0) is the first the event declares.
    const UINT count = params.cArgs;
    // With four arguments, arg(0) is rgvarg[3] and arg(3) is rgvarg[0]; indices at or past the
    // count give null.
    auto arg = [&](UINT i) -> VARIANTARG* { return i < count ? &params.rgvarg[count - 1 - i] : nullptr; };
    // Each handler runs only if it is set and the event brought enough arguments.
    if (name == "StatusUpdateEvent" && handlers_.onStatusUpdateEvent && count >= 1) {
        handlers_.onStatusUpdateEvent(LongOf(*arg(0)));
    } else if (name == "DataEvent" && handlers_.onDataEvent && count >= 1) {
        handlers_.onDataEvent(LongOf(*arg(0)));
    } else if (name == "ErrorEvent" && handlers_.onErrorEvent && count >= 4) {
        // The fourth argument is the response. It goes to the handler as a long, and its value
        // afterwards is written back into the control's argument.
        long response = LongOf(*arg(3));
        handlers_.onErrorEvent(LongOf(*arg(0)), LongOf(*arg(1)), LongOf(*arg(2)), response);
        StoreLong(*arg(3), response);
    }
}

HRESULT EventConnection::Connect(IDispatch* control, const CLSID& clsid, ControlEvents handlers) {
    // A second Connect first drops the earlier connection.
    Disconnect();
    if (!control) return E_POINTER;
    ComPtr<IConnectionPointContainer> container;
    HRESULT hr = control->QueryInterface(IID_PPV_ARGS(&container));
    if (FAILED(hr)) return hr;
    EventSourceInfo source;
    hr = FindEventSource(control, clsid,
                         [&](const IID& iid) {
                             ComPtr<IConnectionPoint> point;
                             return SUCCEEDED(container->FindConnectionPoint(iid, &point));
                         },
                         source);
    if (FAILED(hr)) return hr;
    const IID iid = source.iid;
    ComPtr<EventSink> sink;
    // Attach adopts the new sink without another AddRef.
    sink.Attach(new EventSink(std::move(source), std::move(handlers)));
    if (FAILED(hr = advise_.Advise(control, iid, sink.Get()))) return hr;
    // The sink and interface id are kept only after Advise succeeds.
    sink_ = sink;
    iid_ = iid;
    return S_OK;
}

void EventConnection::Disconnect() noexcept {
    advise_.Reset();
    if (sink_) sink_->Detach();
    sink_.Reset();
    iid_ = IID_NULL;
}

}  // namespace vantrel
