#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// A text of the login's locale bundles; English stands in while no bundle has the key.
Text loginText(std::string_view bundle, std::string_view key);

}  // namespace kalvo
