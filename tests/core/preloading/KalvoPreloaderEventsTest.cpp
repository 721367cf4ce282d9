/*
 * Puts a preloader display behind a framework preloader and drives it through that framework's
 * events alone, reading the outcome from the bar, the caption and the framework's done state. Each
 * case installs a loop on a manual clock in its Runtime first, then builds and initializes the
 * display and connects the framework, and only then fires events. Time moves when the test
 * advances the loop.
 */
#include <gtest/gtest.h>

#include "core/preloading/KalvoPreloader.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// The display follows the framework's preloader, and the preloader is done when the display
// may go: at once, or after the shortest display time.
TEST(KalvoPreloaderEventsTest, TheDisplayFollowsTheFrameworksPreloaderThatWaitsForIt) {
    for (uint32_t minimum : {0u, 1000u}) {
        SCOPED_TRACE(minimum);
        Runtime runtime;
        auto loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
        EventLoop::install(runtime, loop);
        auto display = std::make_shared<KalvoPreloader>(*loop);
        display->MINIMUM_DISPLAY_TIME = minimum;
        display->initialize(800, 600);
        auto framework = std::make_shared<FrameworkPreloader>();
        display->setPreloader(framework);

        loop->advance(900);
        framework->downloadProgress(10, 100);  // slow and less than half there: shown
        EXPECT_TRUE(display->showing());
        EXPECT_EQ(display->label(), "Loading");
        // The download owns the first 60 of the bar's 100, so 10 of 100 loaded puts it at 6.
        EXPECT_EQ(display->barPosition(), 6);
        framework->downloadComplete();
        // Twelve steps share the remaining 40, so six of them add 20 to the download's 60.
        for (int i = 0; i < 6; ++i) framework->initProgress();
        EXPECT_EQ(display->label(), "Initializing");
        EXPECT_EQ(display->barPosition(), 80);
        framework->initComplete();
        EXPECT_EQ(framework->done(), minimum == 0);
        // Shown at 900 with a minimum of 1000, the display may go at 1900; with a minimum of 0
        // this advance moves nothing.
        loop->advance(minimum);
        EXPECT_TRUE(framework->done());
    }
}

TEST(KalvoPreloaderEventsTest, ALibraryFailureKeepsTheDisplayAndAnotherPreloaderReplacesTheFirst) {
    Runtime runtime;
    auto loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
    EventLoop::install(runtime, loop);
    auto display = std::make_shared<KalvoPreloader>(*loop);
    display->initialize();
    auto old = std::make_shared<FrameworkPreloader>();
    auto framework = std::make_shared<FrameworkPreloader>();
    display->setPreloader(old);
    display->setPreloader(framework);
    old->libraryError(Text("ignored: no longer followed"));
    EXPECT_FALSE(display->showing());
    framework->libraryError(Text("failed"));
    EXPECT_TRUE(display->showing());
    framework->initComplete();  // nothing follows a failure
    EXPECT_FALSE(framework->done());
}

}  // namespace
}  // namespace kalvo
