#pragma once

#include <memory>

#include "domain/support/WireEnum.h"

namespace kalvo {

// Why a feature asks the mobile application to invite the user to rate the app; sent with a
// count to triggerAppRating of "com.kalvo.app::AppRating" when that context exists. Unlike the
// wire enumerations, each value carries the class name.
class AppRatingCondition : public WireEnum {
public:
    using WireEnum::WireEnum;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Counted 2, 1 or 0 by how the won reward compares (the daily bonus window).
    static const std::shared_ptr<AppRatingCondition> DAILY_BONUS_WIN;
    // Counted 1.
    static const std::shared_ptr<AppRatingCondition> FRIENDSHIP_REQUESTS;
    // Counted with the new level.
    static const std::shared_ptr<AppRatingCondition> LEVEL_UP;
};

}  // namespace kalvo
