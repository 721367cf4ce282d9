#pragma once

#include <optional>
#include <string_view>

namespace kalvo::dualPlayerNextGen {

// The result of a loaded game, always seen from the client that holds it.
struct GameResultState {
    static constexpr std::string_view WIN = "win";
    static constexpr std::string_view LOSE = "lose";
    static constexpr std::string_view DRAW = "draw";

    static bool isValid(std::string_view result) { return result == WIN || result == LOSE || result == DRAW; }
    // The same result seen from the other client; none for a text that is no result.
    static std::optional<std::string_view> inverted(std::string_view result) {
        if (result == WIN) return LOSE;
        if (result == LOSE) return WIN;
        if (result == DRAW) return DRAW;
        return std::nullopt;
    }
};

}  // namespace kalvo::dualPlayerNextGen
