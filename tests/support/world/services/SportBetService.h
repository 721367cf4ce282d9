#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "SportBetService" of football betting:
// - "getFixtures" (competition id) answers the competition's fixtures document as JSON text
//   ({"matches": [...]}, each match with id, type, home, away, kickOff, score, finished, points and
//   the caller's tip); an unknown competition is the fault "NotFound";
// - "getFixture" (match id) answers that one match's document, "NotFound" for another id;
// - "getBets" (competition id) answers the caller's tips (Bet: matchId, tip);
// - "getHighScore" (competition id) answers the HighscoreEntry rows set for it, highest first;
// - "bet" (a Bet) keeps the tip, one per user and match (a replay only repeats it); a tip on a
//   match that has kicked off (kick-off before the world's clock) is the fault
//   "IllegalState.BetClosed", on an unknown match "NotFound".
// Faults and holds by call number go through TestWorld::script.
class SportBetService {
public:
    static constexpr const char* destination = "SportBetService";

    struct Match {
        int32_t id = 0;
        int32_t type = 1;
        int32_t home = 0;
        int32_t away = 0;
        double kickOff = 0;  // ms since 1970 UTC
        int32_t homeGoals = -1;
        int32_t awayGoals = -1;
        bool finished = false;
        int32_t points = -1;
    };
    struct Entry {
        int32_t rank = 0;
        int32_t profileId = 0;
        double score = 0;
    };

    explicit SportBetService(TestWorld& world);

    void setMatches(int32_t competitionId, std::vector<Match> matches);
    // Changes one match as the server would during play.
    void setMatch(int32_t competitionId, const Match& match);
    void setHighScore(int32_t competitionId, std::vector<Entry> entries);
    void setTip(int32_t userId, int32_t matchId, int32_t tip);
    // The tips kept: (user, match) to tip.
    std::map<std::pair<int32_t, int32_t>, int32_t> tips() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::map<int32_t, std::vector<Match>> matches;
        std::map<int32_t, std::vector<Entry>> highScores;
        std::map<std::pair<int32_t, int32_t>, int32_t> tips;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
