#pragma once

#include <string_view>

#include "platform/value/Value.h"
#include "texts/Texts.gen.h"

namespace kalvo::billing {

// The payment window's texts: the locale bundles "billing" (its own) and "toolbar" (method
// titles, tab pictures, the currency separator).
inline constexpr std::string_view TOOLBAR_BUNDLE = texts::toolbar::BUNDLE;

// A text of the bundle "billing" under a key built at run time (the named ones have accessors), or
// the English its declaration gives; null where neither has it: the country tables (SMS offers,
// phone numbers, country names) end at the first key without a text.
Text billingText(std::string_view key);
Text toolbarText(std::string_view key);
// The object under the key of the bundle "toolbar" (a picture class or its address), or undefined.
Value toolbarObject(std::string_view key);

}  // namespace kalvo::billing
