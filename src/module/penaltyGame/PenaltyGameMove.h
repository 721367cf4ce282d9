#pragma once

#include <string_view>

namespace kalvo::penaltyGame {

// The six moves, as they travel between the two clients. Left, middle and right name the same
// side of the goal on both clients; a shot and a catch match when they name the same side.
struct PenaltyGameMove {
    static constexpr const char* SHOOT_LEFT = "ShootLeft";
    static constexpr const char* SHOOT_MIDDLE = "ShootMiddle";
    static constexpr const char* SHOOT_RIGHT = "ShootRight";
    static constexpr const char* CATCH_LEFT = "CatchLeft";
    static constexpr const char* CATCH_MIDDLE = "CatchMiddle";
    static constexpr const char* CATCH_RIGHT = "CatchRight";

    static bool isShot(std::string_view move) {
        return move == SHOOT_LEFT || move == SHOOT_MIDDLE || move == SHOOT_RIGHT;
    }
    static bool isCatch(std::string_view move) {
        return move == CATCH_LEFT || move == CATCH_MIDDLE || move == CATCH_RIGHT;
    }
    // The side a move names ("Left", "Middle", "Right"); empty for anything else.
    static std::string_view side(std::string_view move) {
        if (isShot(move)) return move.substr(5);
        if (isCatch(move)) return move.substr(5);
        return {};
    }
};

}  // namespace kalvo::penaltyGame
