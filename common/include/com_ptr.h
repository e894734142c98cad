#pragma once
// Owner of one reference on a COM interface: released by the destructor, handed out with
// release() only after the last check.
#include <unknwn.h>

#include <utility>

template <typename T>
class com_ptr {
public:
    com_ptr() noexcept = default;
    // Takes over a reference the caller already holds.
    explicit com_ptr(T* owned) noexcept : p_(owned) {}
    com_ptr(const com_ptr& other) noexcept : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    com_ptr(com_ptr&& other) noexcept : p_(other.release()) {}
    com_ptr& operator=(com_ptr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~com_ptr() { reset(); }

    // A new reference on a pointer the caller keeps.
    static com_ptr share(T* borrowed) noexcept {
        if (borrowed) borrowed->AddRef();
        return com_ptr(borrowed);
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // For out-parameters: releases the old pointer first.
    T** put() noexcept {
        reset();
        return &p_;
    }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    T* release() noexcept { return std::exchange(p_, nullptr); }
    void reset() noexcept {
        // Through IUnknown: an OPOS interface may carry a method of its own named Release.
        if (T* old = std::exchange(p_, nullptr)) static_cast<IUnknown*>(old)->Release();
    }

private:
    T* p_ = nullptr;
};
