#include "module/world2/room/controller/PetCommands.h"

#include <array>

namespace kalvo::world2 {

namespace {

struct Trick {
    std::string_view event;
    int32_t level;
};

// By id; JUMP needs more than BEG and SPEAK.
constexpr std::array<Trick, 12> kTricks = {{
    {"down", 0},      // DOWN
    {"sit", 2},       // SIT
    {"walk", 3},      // WALK
    {"comeHere", 4},  // COME_HERE
    {"playDead", 5},  // PLAY_DEAD
    {"", 6},          // FOLLOW_ME
    {"", 6},          // DONT_FOLLOW
    {"jump", 10},     // JUMP
    {"beg", 8},       // BEG
    {"speak", 9},     // SPEAK
    {"basket", 7},    // BASKET
    {"dance", 0},     // DANCE
}};

const Trick* find(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(kTricks.size())) return nullptr;
    return &kTricks[static_cast<std::size_t>(id)];
}

}  // namespace

int32_t PetCommands::requiredLevel(int32_t trickId) {
    const Trick* t = find(trickId);
    return t ? t->level : 0;
}

std::string_view PetCommands::eventFor(int32_t trickId) {
    const Trick* t = find(trickId);
    return t ? t->event : std::string_view();
}

}  // namespace kalvo::world2
