#pragma once

#include <cstdint>
#include <string_view>

namespace kalvo::world2 {

// The tricks a pet can be asked for, by the ids that the server and the "world" bundle's keys
// "trick_" + id share, with the level each needs and the event it raises on the pet that the
// client controls. FOLLOW_ME and DONT_FOLLOW switch the follow mode and raise nothing.
// (Apart from the server model's name-only class of the same name.)
struct PetCommands {
    static constexpr int32_t DOWN = 0;
    static constexpr int32_t SIT = 1;
    static constexpr int32_t WALK = 2;
    static constexpr int32_t COME_HERE = 3;
    static constexpr int32_t PLAY_DEAD = 4;
    static constexpr int32_t FOLLOW_ME = 5;
    static constexpr int32_t DONT_FOLLOW = 6;
    static constexpr int32_t JUMP = 7;
    static constexpr int32_t BEG = 8;
    static constexpr int32_t SPEAK = 9;
    static constexpr int32_t BASKET = 10;
    static constexpr int32_t DANCE = 11;

    // 0 for ids outside the table.
    static int32_t requiredLevel(int32_t trickId);
    // The event on the controlled pet, empty for the follow tricks and unknown ids.
    static std::string_view eventFor(int32_t trickId);
};

}  // namespace kalvo::world2
