/*
 * Checks the random generator for repeatable sequences and for the exact ends of its ranges. Seeds
 * are fixed, so the statistical checks see the same draws on each run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/loop/Random.h"

namespace kalvo::platform {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndReseedRestarts) {
    Random a(42), b(42), c(43);
    std::vector<uint64_t> first;
    for (int i = 0; i < 8; ++i) {
        first.push_back(a.nextU64());
        EXPECT_EQ(first.back(), b.nextU64());
    }
    EXPECT_NE(first.front(), c.nextU64());
    a.reseed(42);
    EXPECT_EQ(a.nextU64(), first.front());
    EXPECT_EQ(a.seed(), 42u);

    // Two loops built with the same second argument draw the same first number.
    EventLoop x{std::make_shared<ManualClock>(), 9}, y{std::make_shared<ManualClock>(), 9};
    EXPECT_EQ(x.random().next(), y.random().next());
}

TEST(RandomTest, UniformStaysInItsHalfOpenInterval) {
    Random r(1);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const double v = r.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        sum += v;
        const double d = r.range(200.0, 700.0);
        ASSERT_GE(d, 200.0);
        ASSERT_LT(d, 700.0);
    }
    // The mean of 20000 uniform draws strays by about 0.002, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
    EXPECT_EQ(r.range(5.0, 5.0), 5.0);
}

TEST(RandomTest, IntRangeCoversBothEndsAndNothingElse) {
    Random r(5);
    std::map<int64_t, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[r.intRange(1, 6)];
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 6);
    // Each of the six values is expected about 1000 times in 6000 draws.
    for (const auto& [value, count] : seen) EXPECT_GT(count, 800) << value;
    EXPECT_EQ(r.intRange(3, 3), 3);
    // With the bounds reversed the first one is returned.
    EXPECT_EQ(r.intRange(3, 2), 3);
    // The full range holds 2^64 values, one more than a uint64_t can count, so the call has to
    // cope with that.
    const int64_t wide = r.intRange(INT64_MIN, INT64_MAX);
    (void)wide;
    const int64_t neg = r.intRange(-2, -1);
    EXPECT_TRUE(neg == -2 || neg == -1);
}

}  // namespace
}  // namespace kalvo::platform
