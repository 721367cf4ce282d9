#pragma once

#include <string_view>

namespace kalvo {

// Why an owned item is marked in its shop's inventory view: the shops tell the user a different
// hint for each when the item does not fit the avatar.
struct MarkSource {
    static constexpr std::string_view GIFT = "gift";
    static constexpr std::string_view BUYABLE = "buyable";
};

}  // namespace kalvo
