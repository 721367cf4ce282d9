#pragma once

#include <span>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// An English text that stands in for a locale bundle's key while no bundle has it.
struct EnglishText {
    std::string_view bundle, key, text;
};

// The text of key in bundle along the locale chain, "{0}" ... filled from params; else the
// English stand-in with the same filling; else the key itself.
Text localeText(std::string_view bundle, std::string_view key, Args params, std::span<const EnglishText> english);

}  // namespace kalvo
