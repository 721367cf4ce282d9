#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "GamingService", as far as the world rankings ask it: "getHighscores" (a
// HighscoreCategory, a HighscoreType) answers {ownRank, previousUserRank, top500,
// secondsToNextUpdate} for the pair: the list set for it (none: an empty list), the caller's own entry
// when the caller is in it, and the entry ranked just above that as the previous user's. A pair can
// be held: its replies then wait until the test releases holdKey(category, period).
class GamingService {
public:
    static constexpr const char* destination = "GamingService";

    struct Entry {
        int32_t rank = 0;
        int32_t profileId = 0;
        double score = 0;
    };

    explicit GamingService(TestWorld& world);

    // The list of a pair ("FAME_POINTS", "DAILY"), best first, and the seconds to its next update.
    void setHighscores(const std::string& category, const std::string& period, std::vector<Entry> top500,
                       double secondsToNextUpdate);
    // Holds (or no longer holds) the replies of a pair.
    void hold(const std::string& category, const std::string& period, bool held = true);
    static std::string holdKey(const std::string& category, const std::string& period) {
        return "highscores:" + category + "_" + period;
    }

private:
    struct List {
        std::vector<Entry> top500;
        double secondsToNextUpdate = 0;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, List> lists;
        std::map<std::string, bool> held;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
