#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// For keys known only at run time (a key written in the code has its accessor): the text of key in
// bundle along the locale chain, "{0}" ... filled from params; else the English text its
// declaration gives, filled the same way; else null.
Text findText(std::string_view bundle, std::string_view key, Args params = {});

// The same, with the key itself where there is no text.
Text localeText(std::string_view bundle, std::string_view key, Args params = {});

}  // namespace kalvo
