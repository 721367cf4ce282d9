/*
 * Creates the shared condition objects during static initialisation. Their order against other
 * source files is not fixed, so another file's static initialiser may still find these pointers
 * null.
 */
#include "core/external/AppRatingCondition.h"

namespace kalvo {

const std::shared_ptr<AppRatingCondition> AppRatingCondition::DAILY_BONUS_WIN =
    std::make_shared<AppRatingCondition>(Text("AppRatingCondition.DAILY_BONUS_WIN"));
const std::shared_ptr<AppRatingCondition> AppRatingCondition::FRIENDSHIP_REQUESTS =
    std::make_shared<AppRatingCondition>(Text("AppRatingCondition.FRIENDSHIP_REQUESTS"));
const std::shared_ptr<AppRatingCondition> AppRatingCondition::LEVEL_UP =
    std::make_shared<AppRatingCondition>(Text("AppRatingCondition.LEVEL_UP"));

}  // namespace kalvo
