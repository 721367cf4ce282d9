#include <gtest/gtest.h>

#include <cmath>

#include "module/avatarContest/model/AnimationCurve.h"

namespace kalvo {
namespace {

TEST(AnimationCurve, TheVotingPathSinksToTheMiddleAndKeepsTheSidesHeightOutside) {
    struct Case {
        double x, y;
    };
    const Case cases[] = {
        {100, 290}, {200, 293.4527},  {265, 315},  {320, 353.8847},   {380, 365}, {440, 353.8847}, {495, 315},
        {660, 290}, {99.6, 290.0585}, {99.4, 290}, {660.4, 290.0585}, {700, 290}, {0, 290},        {-50, 290},
    };
    // Just beyond an end, x rounds onto the path and the curve runs on a little.
    for (const Case& c : cases) EXPECT_NEAR(AnimationCurve::yOnVotingPath(c.x), c.y, 1e-3) << c.x;
    EXPECT_EQ(AnimationCurve::yOnVotingPath(std::nan("")), 290);
}

}  // namespace
}  // namespace kalvo
