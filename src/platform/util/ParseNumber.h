#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

namespace kalvo::platform {

// Reads a whole text as an integer without throwing: nothing for an empty text, a sign the type
// cannot hold, leading spaces or a "+", any character after the digits, or a value out of the
// type's range. Meant for numbers that come from the server or from files, whose digits may be
// of any length.
template <std::integral T>
std::optional<T> parseInteger(std::string_view text, int base = 10) {
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::parseInteger;
}  // namespace kalvo
