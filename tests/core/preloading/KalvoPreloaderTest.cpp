/*
 * Feeds download, initialization, failure and resize calls straight into a KalvoPreloader and
 * checks when it appears, what its bar and caption get, and when it reports completion. The
 * fixture gives the preloader a factory for a recording bar, so a null bar means nothing has been
 * shown, and a counter takes its COMPLETE events. Times are absolute milliseconds on a manual
 * clock. The waiting texts by locale are checked at the end without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/preloading/KalvoPreloader.h"
#include "core/preloading/WaitingTexts.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// Keeps the percentages and captions in the order they arrive, so a test can compare the full
// sequence and not just the last value. Its fixed 200 x 25 size is what the centring sums below
// use.
class FakeBar : public IPreloaderBar {
public:
    std::vector<double> progress;
    std::vector<std::string> labels;
    double x = -1, y = -1;
    int initialized = 0;
    void setProgress(double percent) override { progress.push_back(percent); }
    void setProgressLabel(std::string_view text) override { labels.emplace_back(text); }
    void initialize() override { ++initialized; }
    double barWidth() const override { return 200; }
    double barHeight() const override { return 25; }
    void moveTo(double nx, double ny) override {
        x = nx;
        y = ny;
    }
    void setBarVisible(bool) override {}
};

class KalvoPreloaderTest : public ::testing::Test {
protected:
    KalvoPreloaderTest() {
        EventLoop::install(runtime, loop);
        preloader = std::make_shared<KalvoPreloader>(*loop, [this] {
            bar = std::make_shared<FakeBar>();
            return bar;
        });
        completeSub = preloader->addEventListener(Text(Event::COMPLETE), [this](Event&) { ++completes; });
        preloader->initialize(800, 600);
    }
    // Turns an absolute time into the step still to go: at(900) after at(200) advances by 700.
    // Times within a test therefore have to rise.
    void at(int64_t ms) { loop->advance(ms - loop->getTimer()); }

    Runtime runtime;
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
    std::shared_ptr<KalvoPreloader> preloader;
    std::shared_ptr<FakeBar> bar;
    Subscription completeSub;
    int completes = 0;
};

TEST_F(KalvoPreloaderTest, DownloadEventsShowItOnlyWhenSlowAndLessThanHalfIsLoaded) {
    at(200);
    preloader->downloadProgress(10, 100);  // early
    at(900);
    preloader->downloadProgress(60, 100);  // late, but more than half is there
    preloader->downloadProgress(50, 100);  // exactly half is not less than half
    EXPECT_FALSE(preloader->showing());
    preloader->initProgress();
    preloader->initProgress();  // the second step after more than 300 ms shows it
    EXPECT_TRUE(preloader->showing());
    EXPECT_FALSE(preloader->startedLoading());
}

TEST_F(KalvoPreloaderTest, QuickInitialisationStepsKeepItHidden) {
    at(100);
    preloader->downloadProgress(90, 100);
    at(250);
    preloader->initProgress();
    preloader->initProgress();
    at(2000);
    preloader->initProgress();  // later steps never show it
    preloader->initComplete();
    EXPECT_FALSE(preloader->showing());
    EXPECT_EQ(bar, nullptr);
    EXPECT_EQ(completes, 1);
}

TEST_F(KalvoPreloaderTest, ShownDuringTheDownloadItFillsTo60ThenTo100) {
    at(701);
    preloader->downloadProgress(10, 100);
    ASSERT_TRUE(preloader->showing());
    ASSERT_NE(bar, nullptr);
    // (800 - 200) / 2 = 300 across and (600 - 25) / 2 = 287.5 down.
    EXPECT_EQ(bar->x, 300);  // centred on the 800 x 600 stage
    EXPECT_EQ(bar->y, 287.5);
    EXPECT_EQ(bar->initialized, 1);
    EXPECT_EQ(preloader->label(), "Loading");
    preloader->downloadProgress(50, 100);
    preloader->downloadProgress(100, 100);
    for (int step = 1; step <= 12; ++step) preloader->initProgress();
    EXPECT_EQ(preloader->label(), "Initializing");
    // Download: 10 % -> 6, 50 % -> 30, 100 % (99) -> 59; initialization steps 1..12.
    const std::vector<double> expected{0, 6, 30, 59, 63, 67, 70, 73, 77, 80, 83, 87, 90, 93, 97, 100};
    // The leading 0 is the empty bar at showing. Step n gives 60 + 40 * n / 12, rounded: step 1 is
    // 63.3 and gives 63, step 2 is 66.7 and gives 67, step 12 reaches 100.
    EXPECT_EQ(bar->progress, expected);
}

TEST_F(KalvoPreloaderTest, ShownAtTheSecondStepItRunsFrom30AndStopsAt99) {
    at(301);
    preloader->initProgress();
    preloader->initProgress();
    ASSERT_TRUE(preloader->showing());
    EXPECT_EQ(bar->progress, (std::vector<double>{0}));  // shown with the bar still empty
    for (int step = 3; step <= 12; ++step) preloader->initProgress();
    // With no download shown, step n gives 10 * n: step 3 is 30 and step 9 is 90. Step 10 would be
    // 100 but is held at 99, as are the two after it.
    EXPECT_EQ(bar->progress, (std::vector<double>{0, 30, 40, 50, 60, 70, 80, 90, 99, 99, 99}));
}

TEST_F(KalvoPreloaderTest, PercentageRoundingAndRejectedPairs) {
    // Each row holds the loaded and total amounts, then the expected percentage with an unused 0.
    // 99.6 would round to 100 yet is held at 99, while 0.5 rounds up to 1.
    const std::pair<double, double> cases[][2] = {
        {{99.6, 100}, {99, 0}}, {{0.4, 100}, {0, 0}}, {{0.5, 100}, {1, 0}}, {{50, 100}, {50, 0}}};
    for (const auto& c : cases) {
        preloader->setProgressPair(c[0].first, c[0].second);
        EXPECT_EQ(preloader->percentage(), c[1].first) << c[0].first;
    }
    preloader->setProgressPair(50, 100);
    // A zero total, a negative amount or NaN on either side is dropped whole, so the 50 from the
    // last good pair stays.
    preloader->setProgressPair(10, 0);
    preloader->setProgressPair(-1, 100);
    preloader->setProgressPair(std::nan(""), 100);
    preloader->setProgressPair(1, std::nan(""));
    EXPECT_EQ(preloader->percentage(), 50);
}

TEST_F(KalvoPreloaderTest, MinimumDisplayTimeDelaysCompletion) {
    preloader->MINIMUM_DISPLAY_TIME = 1000;
    at(800);
    preloader->downloadProgress(1, 100);
    at(1300);
    preloader->initComplete();
    EXPECT_EQ(completes, 0);
    // The minimum counts from the showing at 800, not from initComplete at 1300, so completion is
    // due at 1800 and is still held back one millisecond before.
    at(1799);
    EXPECT_EQ(completes, 0);
    at(1800);
    EXPECT_EQ(completes, 1);
}

TEST_F(KalvoPreloaderTest, ALibraryFailureShowsItForGood) {
    preloader->libraryError();
    EXPECT_TRUE(preloader->showing());
    at(5000);
    preloader->downloadProgress(1, 100);
    preloader->initProgress();
    preloader->initComplete();
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(preloader->label(), "");
}

TEST_F(KalvoPreloaderTest, ResizingCentresTheBarAgain) {
    at(800);
    preloader->downloadProgress(1, 100);
    preloader->stageResized(1000, 500);
    EXPECT_EQ(bar->x, 400);
    EXPECT_EQ(bar->y, 237.5);
}

// The captions are declared texts: before any bundle has arrived the bar shows their English
// stand-ins, and a locale's bundle that has arrived by the time a phase starts gives its own.
TEST_F(KalvoPreloaderTest, CaptionsShowTheirStandInsUntilABundleHasThem) {
    at(701);
    preloader->downloadProgress(10, 100);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->labels.back(), "Loading");

    auto german = std::make_shared<ResourceBundle>(Text("de_DE"), Text("toolbar"));
    // Only the second caption is in the bundle, which is enough because the loading phase took its
    // text before the bundle came.
    german->set(Text("preloader_initializing"), Value(Text("Initialisierung")));
    ResourceManager::of(runtime).addResourceBundle(german);
    ResourceManager::of(runtime).setLocaleChain({Text("de_DE")});
    preloader->initProgress();
    EXPECT_EQ(preloader->label(), "Initialisierung");
    EXPECT_EQ(bar->labels.back(), "Initialisierung");
}

TEST(WaitingTextsTest, ByLocale) {
    EXPECT_EQ(WaitingTexts::forLocale("de_DE"), "Bitte warte einen Moment...");
    EXPECT_EQ(WaitingTexts::forLocale("sv"), "En sekund...\nVänlig vänta...");
    EXPECT_EQ(WaitingTexts::forLocale(WaitingTexts::localeOrDefault("")), "Just a second...\nHold on...");
    // An unlisted locale falls back to the English text.
    EXPECT_EQ(WaitingTexts::forLocale("xx_YY"), "Just a second...\nHold on...");
    EXPECT_EQ(WaitingTexts::localeOrDefault("tr_TR"), "tr_TR");
}

}  // namespace
}  // namespace kalvo
