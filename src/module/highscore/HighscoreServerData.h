#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo {

class HighscoreRank;

// One fetched ranking list, as the controller made it from the server's reply.
class HighscoreServerData : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // In rank order: the first entry is the best.
    std::vector<std::shared_ptr<HighscoreRank>> top500Entries;
    // Null when the signed-on user has no entry in this list.
    std::shared_ptr<HighscoreRank> userScoreEntry;
    std::shared_ptr<HighscoreRank> previousUserScoreEntry;
    // When the server next updates the list, in ms of the loop's monotonic clock; 0 while not set.
    // 64 bits: the running time in 32 bits wraps after 24.8 days.
    int64_t timeForNextUpdate = 0;
};

}  // namespace kalvo
