#pragma once

#include <string_view>

#include "platform/value/Value.h"
#include "texts/Texts.gen.h"

namespace kalvo::billing {

// The payment window's texts: the locale bundles "billing" (its own) and "toolbar" (method
// titles, tab pictures, the currency separator).
inline constexpr std::string_view TOOLBAR_BUNDLE = texts::toolbar::BUNDLE;

// The object under the key of the bundle "toolbar" (a picture class or its address), or undefined.
Value toolbarObject(std::string_view key);

}  // namespace kalvo::billing
