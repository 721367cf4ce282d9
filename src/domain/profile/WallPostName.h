#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// The name a wall post request gives a post: the occasion's text, then "_" and the index where
// the occasion has one ("LEVEL_UP_12"); an empty index counts as none.
class WallPostName {
public:
    static Text of(std::string_view occasion, std::string_view index = {});
};

}  // namespace kalvo
