#include <gtest/gtest.h>

#include <cmath>

#include "module/logindialog/view/SSOView.h"

namespace kalvo {
namespace {

// The birthday the registration sends: a real day, written DD.MM.YYYY, between 1900 and today.
TEST(SSOViewTest, TheBirthdayIsARealDayBetween1900AndToday) {
    constexpr double kDay = 86400000.0;
    constexpr double kNow = 1700000000000.0;  // 14.11.2023
    struct Case {
        const char* typed;
        double ms;  // NaN: refused
    };
    const double refused = std::nan("");
    const Case cases[] = {
        {"14.03.2001", 984528000000.0},
        {"1.1.1970", 0},
        {"01.01.1900", -25567 * kDay},
        {"29.02.2000", 951782400000.0},  // a leap year by the 400 rule
        {"29.02.1900", refused},         // none by the 100 rule
        {"29.02.2001", refused},
        {"31.04.2001", refused},
        {"31.12.1899", refused},
        {"15.11.2023", refused},  // tomorrow
        {"00.01.2001", refused},
        {"01.13.2001", refused},
        {"2001-03-14", refused},
        {"14.03.", refused},
        {"14.03.2001x", refused},
        {"+1.03.2001", refused},
        {"", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const double got = SSOView::parseBirthday(c.typed, kNow);
        if (std::isnan(c.ms))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(got, c.ms);
    }
}

}  // namespace
}  // namespace kalvo
