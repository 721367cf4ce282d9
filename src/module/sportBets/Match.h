#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

class Bet;

// One match of the tournament as its fixture document gives it: the kind of match (1 to 3 the
// group matches, 4 to 8 the knock-out rounds up to the final), the two teams by id, the kick-off
// (ms since 1970 UTC), the goals once the match has started, whether it is over, the points the
// user's tip earned, and the user's tip.
class Match : public EventDispatcher {
public:
    static constexpr int32_t NO_GOALS = -1;
    static constexpr int32_t DRAW = 0;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t id = 0;
    int32_t type = 0;
    int32_t homeTeam = 0;
    int32_t awayTeam = 0;
    double kickOff = 0;
    int32_t homeGoals = NO_GOALS;
    int32_t awayGoals = NO_GOALS;
    bool finished = false;
    // -1 until the match is scored.
    int32_t points = -1;
    // The user's tip: the team id of the winner, or DRAW; null while none is placed.
    std::shared_ptr<Bet> bet;

    // A match takes tips until its kick-off.
    bool isUpcoming(double nowMs) const { return kickOff > nowMs; }
};

}  // namespace kalvo
