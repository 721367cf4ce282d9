/*
 * Registers weighted start-up parts and checks the overall fraction that listeners are told as the
 * parts move. A part's amount counts against its weight; updateProgress adds to the amount and
 * setProgress replaces it. Listeners hear the current fraction on registering and again on later
 * changes.
 */
#include <gtest/gtest.h>

#include "core/preloading/StartUpProgress.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class Listener : public IStartUpInterested {
public:
    std::vector<double> told;
    void progress(double fraction) override { told.push_back(fraction); }
};

class StartUpProgressTest : public ::testing::Test {
protected:
    Runtime runtime;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(StartUpProgressTest, WeightedFractionOfTheRegisteredParts) {
    StartUpProgress::registerForUpdates(listener);
    StartUpProgress::registerForUpdates(listener);  // one registration, told twice at once
    EXPECT_EQ(listener->told, (std::vector<double>{0, 0}));
    StartUpProgress::registerProgress("login", 2);
    StartUpProgress::registerProgress("modules", 2);
    StartUpProgress::updateProgress("login", 0.5);
    StartUpProgress::updateProgress("login", 1);
    StartUpProgress::setProgress("modules", 0);        // stored, nobody told
    StartUpProgress::updateProgress("modules", 0);     // likewise
    StartUpProgress::updateProgress("unweighted", 5);  // counted nowhere, but listeners are told
    // The weights add up to 4. login at 0.5 gives 0.5 / 4 = 0.125, and adding 1 gives 1.5 / 4 =
    // 0.375; the unweighted part repeats 0.375.
    EXPECT_EQ(listener->told, (std::vector<double>{0, 0, 0.125, 0.375, 0.375}));
    // login at 2 of 4 gives half; modules is cut from 9 to its weight of 2, and 4 / 4 makes 1.
    StartUpProgress::setProgress("login", 2);
    StartUpProgress::setProgress("modules", 9);  // above its weight: complete, never more
    EXPECT_DOUBLE_EQ(listener->told.back(), 1.0);
    EXPECT_DOUBLE_EQ(StartUpProgress::fraction(), 1.0);
}

TEST_F(StartUpProgressTest, NoWeightsGiveZeroNotNaN) {
    StartUpProgress::registerForUpdates(listener);
    // No weight is registered, so the sum to divide by is 0.
    StartUpProgress::updateProgress("login", 1);
    EXPECT_EQ(listener->told, (std::vector<double>{0, 0}));
}

TEST_F(StartUpProgressTest, UnregisteredAndDeadListenersAreNotTold) {
    auto other = std::make_shared<Listener>();
    StartUpProgress::registerForUpdates(listener);
    StartUpProgress::registerForUpdates(other);
    StartUpProgress::registerProgress("a", 1);
    StartUpProgress::unregisterForUpdates(*listener);
    other.reset();
    StartUpProgress::setProgress("a", 0.5);
    // The one value is the fraction told on registering.
    EXPECT_EQ(listener->told.size(), 1u);
}

}  // namespace
}  // namespace kalvo
