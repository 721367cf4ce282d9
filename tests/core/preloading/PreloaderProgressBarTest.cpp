/*
 * Checks how the progress bar draws a percentage into its fill area, what it does when that area
 * is gone, and how its bubble takes a waiting text. The locale parameter has to be set before
 * initialize(), which puts the text into the bubble.
 */
#include <gtest/gtest.h>

#include "core/preloading/PreloaderProgressBar.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/TimeLog.h"

namespace kalvo {
namespace {

class PreloaderProgressBarTest : public ::testing::Test {
protected:
    Runtime runtime;
    std::shared_ptr<PreloaderProgressBar> bar = PreloaderProgressBar::create();
};

TEST_F(PreloaderProgressBarTest, ProgressFillsTheAreaFromTheLeft) {
    bar->setProgress(50);
    // 50 percent of the 200 wide area gives 100.
    Rectangle filled = bar->progressBar->graphics().bounds();
    EXPECT_EQ(filled.x, 0);
    EXPECT_EQ(filled.width, 100);
    EXPECT_EQ(filled.height, 12);
    bar->setProgress(33.3);  // round(200 / 100 * 33.3) = 67, drawn afresh
    EXPECT_EQ(bar->progressBar->graphics().bounds().width, 67);
    bar->setProgressLabel("Loading");
    EXPECT_EQ(bar->progressField->text(), "Loading");
}

TEST_F(PreloaderProgressBarTest, WithoutItsAreaItWritesATimingLine) {
    // Taking the area away sends the next call down the branch that logs instead of drawing.
    bar->progressBar = nullptr;
    bar->setProgress(50);
    ASSERT_EQ(TimeLog::cachedMessages().size(), 1u);
    EXPECT_EQ(
        TimeLog::cachedMessages()[0].str(),
        "[com.kalvo.core.preloading::PreloaderProgressBar] set progress '50' to progressbar, which is null at 0.0");
}

TEST_F(PreloaderProgressBarTest, TheBubbleTakesTheWaitingTextAndGrowsUpwards) {
    // The bottom edge is noted before the text goes in: the height may change with the text, and y
    // has to move by as much the other way to keep that edge in place.
    const double bottom = bar->bubble->y() + bar->bubbleHeight;
    bar->setLocaleParameter("de_DE");
    bar->initialize();
    EXPECT_EQ(bar->bubbleText->text(), "Bitte warte einen Moment...");
    EXPECT_DOUBLE_EQ(bar->bubble->y() + bar->bubbleHeight, bottom);
    EXPECT_DOUBLE_EQ(bar->bubbleText->y() - bar->bubble->y(), 8);

    auto english = PreloaderProgressBar::create();
    english->initialize();  // no "locale": English, on two lines
    EXPECT_EQ(english->locale(), "en");
    EXPECT_EQ(english->bubbleText->text(), "Just a second...\nHold on...");
}

}  // namespace
}  // namespace kalvo
