#include "core/external/AppRatingCondition.h"

namespace kalvo {

const std::shared_ptr<AppRatingCondition> AppRatingCondition::FRIENDSHIP_REQUESTS =
    std::make_shared<AppRatingCondition>(Text(FRIENDSHIP_REQUESTS_VALUE));
const std::shared_ptr<AppRatingCondition> AppRatingCondition::DAILY_BONUS_WIN =
    std::make_shared<AppRatingCondition>(Text(DAILY_BONUS_WIN_VALUE));

const ClassInfo& AppRatingCondition::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.external::AppRatingCondition", .base = &WireEnum::classInfoStatic()});
    return info;
}

}  // namespace kalvo
