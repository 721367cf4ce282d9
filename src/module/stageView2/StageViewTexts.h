#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// A text of the stage view's bundles ("stageView", and the "world" and "prfile" keys it shows);
// English stands in while no bundle has the key.
Text stageViewText(std::string_view bundle, std::string_view key, ValueList params = {});

}  // namespace kalvo
