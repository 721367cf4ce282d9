#pragma once

#include <cstdint>

namespace kalvo::rockPaperScissors {

// The three moves, as they travel between the two clients.
struct RockPaperScissorsMove {
    static constexpr uint32_t ROCK = 0;
    static constexpr uint32_t PAPER = 1;
    static constexpr uint32_t SCISSORS = 2;
};

}  // namespace kalvo::rockPaperScissors
