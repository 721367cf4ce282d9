#pragma once

#include <cstdint>

#include "platform/value/Text.h"

namespace kalvo {

// What the wheel of fortune sees of the skill games' mediator that opened it.
class ISkillBasedGamesMediator {
public:
    virtual ~ISkillBasedGamesMediator() = default;
    // Removes the wheel's member.
    virtual void closeWheelOfFortune() = 0;
    // Removes the wheel's member and starts the same game again.
    virtual void restartGame() = 0;
    virtual int32_t pointsRequired() const = 0;
    virtual int32_t pointsGained() const = 0;
    virtual Text gameId() const = 0;
};

}  // namespace kalvo
