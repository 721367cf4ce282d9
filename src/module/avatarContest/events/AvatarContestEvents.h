/*
 * Events through which the contest window's views tell the mediator what the user asked for. A
 * view dispatches one under the type constant of its class, and the mediator, subscribed to that
 * type, casts it back to the class to read what it carries. clone() keeps the type and the
 * bubbling flag and shares the carried objects, so a change to such an object shows in the
 * original and the copy.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/events/Event.h"

namespace kalvo {

// Declarations are enough here because the events only hold shared pointers; code that reads the
// objects has to include their headers.
class AvatarContestEntry;
class ExtendedPastContestResult;
class ObjectRef;

// A vote on the entry shown: yes (true) or skip (false).
class AvatarContestVoteEvent : public platform::Event {
public:
    static constexpr const char* VOTE = "vote";

    // Parameters and members share names: inside the initializers the moved value is the
    // parameter.
    AvatarContestVoteEvent(Text type, std::shared_ptr<AvatarContestEntry> entry, bool vote, bool bubbles = false)
        : Event(std::move(type), bubbles), entry(std::move(entry)), vote(vote) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override { return std::make_shared<AvatarContestVoteEvent>(type(), entry, vote, bubbles()); }

    // May be null; the mediator then drops the vote.
    std::shared_ptr<AvatarContestEntry> entry;
    bool vote = false;
};

// A try-on of an entry's outfit: its configuration and its owner.
class AvatarContestDirectPurchaseEvent : public platform::Event {
public:
    static constexpr const char* DO_DIRECT_PURCHASE = "doDirectPurchase";

    AvatarContestDirectPurchaseEvent(Text type, std::shared_ptr<ObjectRef> style, int32_t profileId,
                                     bool bubbles = false)
        : Event(std::move(type), bubbles), style(std::move(style)), profileId(profileId) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override {
        return std::make_shared<AvatarContestDirectPurchaseEvent>(type(), style, profileId, bubbles());
    }

    // Handed to the controller together with profileId, without a null check in the mediator.
    std::shared_ptr<ObjectRef> style;
    int32_t profileId = 0;
};

// A request for another view of the window; it carries nothing.
class AvatarContestUIEvent : public platform::Event {
public:
    // These names are matched as text against the mediator's table of state requests, so a
    // constant without a row there has no effect in the mediator.
    static constexpr const char* SHOW_PAST_CONTESTS = "showPastContests";
    static constexpr const char* SHOW_STATISTICS = "showStatistics";
    static constexpr const char* SHOW_UPCOMING_CONTEST = "showUpcomingContest";
    static constexpr const char* SHOW_TERMS_AND_CONDITIONS = "showTermsAndConditions";

    // One class serves several requests, so the type passed in is all that tells them apart.
    explicit AvatarContestUIEvent(Text type, bool bubbles = false) : Event(std::move(type), bubbles) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override { return std::make_shared<AvatarContestUIEvent>(type(), bubbles()); }
};

// The top styles of a past contest are asked for.
class AvatarContestShowWinnersOfContestEvent : public platform::Event {
public:
    static constexpr const char* SHOW_WINNERS_OF_CONTEST = "showWinnersOfContest";

    AvatarContestShowWinnersOfContestEvent(Text type, std::shared_ptr<ExtendedPastContestResult> selectedContest,
                                           bool bubbles = false)
        : Event(std::move(type), bubbles), selectedContest(std::move(selectedContest)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override {
        return std::make_shared<AvatarContestShowWinnersOfContestEvent>(type(), selectedContest, bubbles());
    }

    // Its contest id selects the styles to fetch; the mediator ignores the event when this is
    // null.
    std::shared_ptr<ExtendedPastContestResult> selectedContest;
};

}  // namespace kalvo
