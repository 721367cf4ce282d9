#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::platform {

// Base64 with the standard alphabet ("+", "/") and "=" padding, as login credentials and the
// pictures handed to the page travel.
class Base64 {
public:
    static std::string encode(std::span<const uint8_t> bytes);
    static std::string encode(std::string_view bytes);
    // The bytes of a padded or unpadded text; none for a character outside the alphabet, a
    // misplaced "=" or a length no encoder writes.
    static std::optional<std::vector<uint8_t>> decode(std::string_view text);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Base64;
}  // namespace kalvo
