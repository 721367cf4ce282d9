/*
 * Maps a bet level to a chip text key by comparing its text, so a different object with equal text
 * gets the same key.
 */
#include "domain/profile/BetLevelChips.h"

#include "domain/profile/Friends.gen.h"

namespace kalvo {

Text BetLevelChips::textKey(const std::shared_ptr<BetLevel>& level) {
    if (!level) return Text();
    const std::string_view v = level->val().view();
    if (v == BetLevel::ONE_VALUE) return Text("rouletteBet1");
    if (v == BetLevel::TWO_VALUE) return Text("rouletteBet2");
    if (v == BetLevel::THREE_VALUE || v == BetLevel::FOUR_VALUE) return Text("rouletteBet3");
    return Text();
}

}  // namespace kalvo
