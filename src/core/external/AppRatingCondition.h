#pragma once

#include <memory>
#include <string_view>

#include "domain/support/WireEnum.h"

namespace kalvo {

// The occasions on which the mobile application may ask the user to rate it. A client-only
// enumeration: it never travels, and its texts carry the class name.
class AppRatingCondition : public WireEnum {
public:
    static constexpr std::string_view FRIENDSHIP_REQUESTS_VALUE = "AppRatingCondition.FRIENDSHIP_REQUESTS";
    static constexpr std::string_view DAILY_BONUS_WIN_VALUE = "AppRatingCondition.DAILY_BONUS_WIN";
    static const std::shared_ptr<AppRatingCondition> FRIENDSHIP_REQUESTS;
    static const std::shared_ptr<AppRatingCondition> DAILY_BONUS_WIN;

    explicit AppRatingCondition(Text val) : WireEnum(std::move(val)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
