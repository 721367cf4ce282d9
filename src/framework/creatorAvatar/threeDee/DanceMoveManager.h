#pragma once

#include <map>

#include "framework/creatorAvatar/threeDee/DanceMove.h"

namespace kalvo {

// The special dance moves tied to saved style slots, one table per runtime. No slot has one
// unless it is given here.
class DanceMoveManager {
public:
    static DanceMoveManager& getInstance();

    // The move of that slot, or null.
    DanceMovePtr getSpecialDanceMove(int32_t styleIndex) const;
    void setSpecialDanceMove(int32_t styleIndex, DanceMovePtr move);

private:
    std::map<int32_t, DanceMovePtr> moves_;
};

}  // namespace kalvo
