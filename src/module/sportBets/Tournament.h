#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/value/Object.h"

namespace kalvo {

class Bet;
class Match;

// One football tournament as the fixtures document gives it: its matches, the user's tips and a
// high score. Documents are JSON: {"matches": [match, ...]}, each match {"id", "type" (1 to 8),
// "home" and "away" (team ids), "kickOff" (ms since 1970 UTC), "score" ([home, away] or null),
// "finished", "points" (what the tip earned, or null) and "tip" (the tip's team id, 0 for a
// draw, or null)}; a single fixture document is one match. A match that is not an object or
// lacks a whole-number id is left out.
//
// A tip is placed with placeBet (a team of the match or, where the kind of match allows one, the
// draw, before kick-off): the match carries the new tip and PLACE_BET goes out for it. Matches
// that want fresh data go into updateRequests with REQUEST_UPDATES; invalidateHighscore sends
// INVALIDATE_HIGHSCORE.
class Tournament : public EventDispatcher {
public:
    // Throws Error when the document is not a fixtures document.
    Tournament(int32_t competitionId, double nowMs, const std::string& fixturesJson);
    ~Tournament() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t competitionId() const { return competitionId_; }
    double createdAt() const { return createdAt_; }
    // In kick-off order.
    const std::vector<std::shared_ptr<Match>>& matches() const { return matches_; }
    std::shared_ptr<Match> matchById(int32_t id) const;

    // A tip from the server: its match takes it; a tip for no match of the tournament is dropped.
    void addBet(const std::shared_ptr<Bet>& bet);
    // One fixture document: its match takes the new data and hears MATCH_UPDATED. Throws Error
    // when the text is not a fixture document.
    void update(const std::string& fixtureJson);
    // The user tips `tip` (a team id or Match::DRAW) on a match at nowMs; false when the match
    // does not take it.
    bool placeBet(int32_t matchId, int32_t tip, double nowMs);
    // Whether a draw may be tipped on a kind of match ("draw_" of the bundle "sportBets").
    static bool drawAllowed(int32_t matchType);
    // Asks for fresh data of a match.
    void requestUpdate(const std::shared_ptr<Match>& match);
    void invalidateHighscore();
    void dispose();
    bool disposed() const { return disposed_; }

    // The high score: HighscoreEntry rows in the server's order.
    std::shared_ptr<Array> highscore = makeArray();
    std::vector<std::shared_ptr<Match>> updateRequests;

private:
    int32_t competitionId_;
    double createdAt_;
    bool disposed_ = false;
    std::vector<std::shared_ptr<Match>> matches_;
};

}  // namespace kalvo
