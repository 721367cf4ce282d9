#include "core/external/AppRatingCondition.h"

namespace kalvo {

const ClassInfo& AppRatingCondition::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.utils.mobile::AppRatingCondition",
         .base = &WireEnum::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AppRatingCondition>()); }});
    return info;
}

const std::shared_ptr<AppRatingCondition> AppRatingCondition::DAILY_BONUS_WIN =
    std::make_shared<AppRatingCondition>(Text("AppRatingCondition.DAILY_BONUS_WIN"));
const std::shared_ptr<AppRatingCondition> AppRatingCondition::FRIENDSHIP_REQUESTS =
    std::make_shared<AppRatingCondition>(Text("AppRatingCondition.FRIENDSHIP_REQUESTS"));
const std::shared_ptr<AppRatingCondition> AppRatingCondition::LEVEL_UP =
    std::make_shared<AppRatingCondition>(Text("AppRatingCondition.LEVEL_UP"));

}  // namespace kalvo
