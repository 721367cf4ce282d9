/*
 * Reduces any value to a known direction name: "southwest" comes back unchanged, while
 * "SouthWest", a number or null becomes "south".
 */
#include "core/external/ExternalAvatarDirection.h"

#include <array>
#include <string_view>

namespace kalvo {

Text ExternalAvatarDirection::validate(const Value& direction) {
    static constexpr std::array<std::string_view, 8> kNames{SOUTH, SOUTH_WEST, WEST, NORTH_WEST,
                                                            NORTH, NORTH_EAST, EAST, SOUTH_EAST};
    if (direction.isText()) {
        for (auto name : kNames)
            if (direction.asText() == name) return direction.asText();
    }
    return Text(SOUTH);
}

}  // namespace kalvo
