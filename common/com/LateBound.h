#pragma once
// Calls on an object by member name through its IDispatch, as OPOS control and service
// objects call each other: no vtable, no header of the other side.
#include <windows.h>
#include <oaidl.h>

#include <initializer_list>

namespace com {

// Invokes `name` with params as the caller built them (arguments in reverse order, byref ones
// included); DISP_E_UNKNOWNNAME when the object does not know the name. result may be null.
HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* exception = nullptr) noexcept;

// A method or property get with arguments in call order; the VARIANTs stay the caller's.
HRESULT CallByName(IDispatch* object, const wchar_t* name, std::initializer_list<VARIANT> args,
                   VARIANT* result, WORD flags = DISPATCH_METHOD) noexcept;
HRESULT GetByName(IDispatch* object, const wchar_t* name, VARIANT* result) noexcept;
HRESULT PutByName(IDispatch* object, const wchar_t* name, VARIANT value) noexcept;

// VARIANT builders for argument lists; they own nothing (a BSTR stays the caller's).
VARIANT LongArg(long value) noexcept;
VARIANT BoolArg(bool value) noexcept;
VARIANT BstrArg(BSTR value) noexcept;
VARIANT DispatchArg(IDispatch* value) noexcept;
VARIANT LongRefArg(long* value) noexcept;
VARIANT BstrRefArg(BSTR* value) noexcept;

// A VARIANT result as long; fallback when it converts to none.
long AsLong(const VARIANT& value, long fallback) noexcept;

}  // namespace com
