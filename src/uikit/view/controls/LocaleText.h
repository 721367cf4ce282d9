#pragma once

#include <span>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// The text of key in bundle along the locale chain, "{0}" ... filled from params; else the English
// text its declaration gives, filled the same way; else the key itself. For keys known only at
// run time: a key written in the code has its accessor.
Text localeText(std::string_view bundle, std::string_view key, Args params = {});

// An English text that stands in for a locale bundle's key while no bundle has it.
struct EnglishText {
    std::string_view bundle, key, text;
};

// The same with the English texts given here instead of declared.
Text localeText(std::string_view bundle, std::string_view key, Args params, std::span<const EnglishText> english);

}  // namespace kalvo
