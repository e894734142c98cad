#pragma once
// One owner type per resource kind: the closer and the "invalid" sentinel are part of
// the type, so a handle can never be tested against the wrong one.
#include <windows.h>
#include <oleauto.h>
#include <utility>

template <typename T, typename Closer, T Invalid()>
class unique_resource {
public:
    unique_resource() noexcept : value_(Invalid()) {}
    explicit unique_resource(T value) noexcept : value_(value) {}
    unique_resource(const unique_resource&) = delete;
    unique_resource& operator=(const unique_resource&) = delete;
    unique_resource(unique_resource&& other) noexcept : value_(other.release()) {}
    unique_resource& operator=(unique_resource&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~unique_resource() { reset(); }

    T get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return value_ != Invalid(); }
    // For out-parameters: frees the old value first.
    T* put() noexcept { reset(); return &value_; }
    T release() noexcept { return std::exchange(value_, Invalid()); }
    void reset(T value = Invalid()) noexcept {
        T old = std::exchange(value_, value);
        if (old != Invalid()) Closer()(old);
    }

private:
    T value_;
};

namespace resource_detail {
template <typename T> constexpr T null_value() { return T{}; }
inline HANDLE invalid_handle() { return INVALID_HANDLE_VALUE; }
struct close_handle { void operator()(HANDLE h) const noexcept { ::CloseHandle(h); } };
struct close_key { void operator()(HKEY k) const noexcept { ::RegCloseKey(k); } };
struct free_bstr { void operator()(BSTR s) const noexcept { ::SysFreeString(s); } };
struct destroy_window { void operator()(HWND w) const noexcept { ::DestroyWindow(w); } };
struct delete_dc { void operator()(HDC dc) const noexcept { ::DeleteDC(dc); } };
struct delete_object { void operator()(HGDIOBJ o) const noexcept { ::DeleteObject(o); } };
}  // namespace resource_detail

// Handles whose failure value is NULL (events, threads, mutexes).
using unique_handle = unique_resource<HANDLE, resource_detail::close_handle, resource_detail::null_value<HANDLE>>;
// Handles whose failure value is INVALID_HANDLE_VALUE (CreateFile).
using unique_file = unique_resource<HANDLE, resource_detail::close_handle, resource_detail::invalid_handle>;
using unique_hkey = unique_resource<HKEY, resource_detail::close_key, resource_detail::null_value<HKEY>>;
using unique_bstr = unique_resource<BSTR, resource_detail::free_bstr, resource_detail::null_value<BSTR>>;
using unique_hwnd = unique_resource<HWND, resource_detail::destroy_window, resource_detail::null_value<HWND>>;
// A memory device context from CreateCompatibleDC, and a GDI object (bitmap, font); an object
// must be out of every DC when it goes, so a DC owner goes before the objects it holds.
using unique_hdc = unique_resource<HDC, resource_detail::delete_dc, resource_detail::null_value<HDC>>;
using unique_hgdiobj = unique_resource<HGDIOBJ, resource_detail::delete_object, resource_detail::null_value<HGDIOBJ>>;
