#pragma once

#include <memory>
#include <utility>

#include "platform/events/Event.h"

namespace kalvo {

class Match;

// What the tournament and its matches tell the proxy, the mediator and the window.
class SportBetEvent : public platform::Event {
public:
    // From the tournament: a tip to send (with its match), a high score to fetch again, matches
    // that want fresh data (in the tournament's updateRequests).
    static constexpr const char* PLACE_BET = "placeBet";
    static constexpr const char* INVALIDATE_HIGHSCORE = "invalidateHighscore";
    static constexpr const char* REQUEST_UPDATES = "requestUpdates";
    // To the tournament: its high score was replaced; to a match: its tip was taken.
    static constexpr const char* HIGHSCORE_UPDATED = "highscoreUpdated";
    static constexpr const char* MATCH_UPDATED = "matchUpdated";

    explicit SportBetEvent(Text type, std::shared_ptr<Match> match = nullptr)
        : Event(std::move(type)), match(std::move(match)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override { return std::make_shared<SportBetEvent>(type(), match); }

    std::shared_ptr<Match> match;
};

}  // namespace kalvo
