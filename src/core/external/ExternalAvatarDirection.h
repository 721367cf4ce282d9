#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// The eight directions an avatar can face, by the names appearance effects use.
struct ExternalAvatarDirection {
    static constexpr const char* SOUTH = "south";
    static constexpr const char* SOUTH_WEST = "southwest";
    static constexpr const char* WEST = "west";
    static constexpr const char* NORTH_WEST = "northwest";
    static constexpr const char* NORTH = "north";
    static constexpr const char* NORTH_EAST = "northeast";
    static constexpr const char* EAST = "east";
    static constexpr const char* SOUTH_EAST = "southeast";

    // The name when it is one of the eight (exactly, in lower case), else "south".
    static Text validate(const Value& direction);
};

}  // namespace kalvo
