#pragma once

#include <string_view>

namespace kalvo {

// The kinds of figures in a room. A room keeps its figures under the kind and the id ("Avatar"
// and the profile id); dress changes and chat bubbles name the kind of their figure.
struct AvatarTypes {
    static constexpr std::string_view AVATAR = "Avatar";
    static constexpr std::string_view PET = "Pet";
};

}  // namespace kalvo
