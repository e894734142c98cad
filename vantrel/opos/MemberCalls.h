#pragma once
// Members of an automation object called by name: a method, a property read, a property write.
// Every failure (an unknown name, a refused argument, an exception the object raised) throws
// OleError, which the window's message boundary shows in the standard error box.
#include <windows.h>
#include <oaidl.h>
#include <wrl/client.h>

#include <string>
#include <vector>

namespace vantrel {

// An owned VARIANT.
class Variant {
public:
    Variant() noexcept { ::VariantInit(&value_); }
    Variant(long number) noexcept : Variant() { V_VT(&value_) = VT_I4; V_I4(&value_) = number; }
    Variant(int number) noexcept : Variant(static_cast<long>(number)) {}
    Variant(bool flag) noexcept : Variant() { V_VT(&value_) = VT_BOOL; V_BOOL(&value_) = flag ? VARIANT_TRUE : VARIANT_FALSE; }
    Variant(const std::string& text);
    Variant(const char* text) : Variant(std::string(text)) {}
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept : value_(other.value_) { ::VariantInit(&other.value_); }
    Variant& operator=(const Variant&) = delete;
    Variant& operator=(Variant&&) = delete;
    ~Variant() { ::VariantClear(&value_); }

    VARIANT* get() noexcept { return &value_; }
    const VARIANT* get() const noexcept { return &value_; }

    // The value converted as an automation client would; OleError when it cannot be.
    long AsLong() const;
    bool AsBool() const;
    std::string AsString() const;

private:
    VARIANT value_;
};

class MemberCalls {
public:
    explicit MemberCalls(Microsoft::WRL::ComPtr<IDispatch> object) : object_(std::move(object)) {}

    Variant Call(const std::string& method, const std::vector<Variant>& args = {}) const;
    Variant Get(const std::string& property) const;
    void Put(const std::string& property, const Variant& value) const;

    IDispatch* Object() const noexcept { return object_.Get(); }

private:
    Variant Invoke(const std::string& name, WORD flags, std::vector<Variant> args) const;

    Microsoft::WRL::ComPtr<IDispatch> object_;
};

}  // namespace vantrel
