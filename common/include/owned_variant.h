/*
 * Owns one VARIANT: it is emptied on construction and cleared on destruction, and copying is
 * deleted.
 */
#pragma once
// A VARIANT that clears itself.
#include <oleauto.h>

struct OwnedVariant {
    VARIANT value;
    OwnedVariant() noexcept { ::VariantInit(&value); }
    ~OwnedVariant() { ::VariantClear(&value); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
};
