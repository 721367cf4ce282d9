/*
 * Checks which alerts a level mask lets through, where a shown alert's window goes, and how an
 * alert closes. show() compares the alert's level with the mask of the current runtime and returns
 * an alert object in either case. With a display root a shown alert gets a window there; without
 * one it counts as shown but has none. Time comes from a manual clock, so the delayed close of a
 * filtered alert happens only when a test advances the loop.
 */
#include <gtest/gtest.h>

#include "core/logging/LogLevel.h"
#include "core/vm/KalvoVMGlobals.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"
#include "uikit/KalvoAlert.h"

namespace kalvo {
namespace {

class KalvoAlertTest : public ::testing::Test {
protected:
    KalvoAlertTest() {
        // The loop is installed into this fixture's runtime, so that member has to exist first; it
        // does, as members are built before the constructor body runs. The pointer kept here owns
        // nothing.
        loop = &EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
    }
    // An application whose display root already shows something.
    std::shared_ptr<Sprite> withDisplayRoot() {
        // The one sprite makes the root start with a single child, so 2 children mean an open
        // alert and 1 means it is gone. Tests that don't call this run without an application.
        auto app = std::make_shared<Application>(stage, std::map<std::string, std::string>{}, nullptr);
        app->systemManager()->addChild(std::make_shared<Sprite>());
        KalvoVMGlobals::create(app, app->systemManager(), nullptr);
        return app->systemManager();
    }

    Runtime runtime;
    EventLoop* loop = nullptr;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
};

TEST_F(KalvoAlertTest, LevelRule) {
    struct Row {
        uint32_t mask;
        uint32_t level;
        bool shown;
    };
    const uint32_t user = LogLevel::USER;
    // With the mask at 0, USER passes and ERROR doesn't. Once bits are set, a level passes if its
    // own bit is among them: USER with DEBUG lets DEBUG through but not ERROR. NONE is refused
    // even by a mask with all bits set.
    const Row rows[] = {
        {0, LogLevel::USER, true},  // before start-up set the mask
        {0, LogLevel::ERROR, false},
        {0, 3, true},  // a combination of bits is no level: always shown
        {user, LogLevel::DEBUG, false},
        {user, LogLevel::INFO, false},
        {user | LogLevel::DEBUG, LogLevel::DEBUG, true},
        {user | LogLevel::DEBUG, LogLevel::ERROR, false},
        {user | LogLevel::WARNING | LogLevel::DEBUG, LogLevel::WARNING, true},
        {user | LogLevel::WARNING | LogLevel::DEBUG, LogLevel::INFO, false},
        {0xFFFFFFFF, LogLevel::NONE, false},  // NONE never shows
        {0xFFFFFFFF, LogLevel::INFO, true},
        {0, 32, true},
    };
    for (const auto& row : rows) {
        KalvoAlert::setAlertLevel(row.mask);
        EXPECT_EQ(KalvoAlert::show(row.level, Text("t"))->shown(), row.shown)
            << "mask " << row.mask << " level " << row.level;
    }
}

TEST_F(KalvoAlertTest, MaskBelongsToItsRuntime) {
    KalvoAlert::setAlertLevel(LogLevel::USER | LogLevel::DEBUG);
    {
        // A new Runtime becomes the current one and starts with mask 0. Leaving the block destroys
        // it and makes the fixture's runtime current again, with its mask untouched by the inner
        // setAlertLevel().
        Runtime other;
        EXPECT_EQ(KalvoAlert::alertLevel(), 0u);
        KalvoAlert::setAlertLevel(LogLevel::USER);
    }
    EXPECT_EQ(KalvoAlert::alertLevel(), LogLevel::USER | LogLevel::DEBUG);
}

TEST_F(KalvoAlertTest, ShownAlertSitsOnTopOfTheDisplayRootUntilAButtonClosesIt) {
    auto root = withDisplayRoot();
    std::vector<uint32_t> handled;
    int closes = 0;
    auto alert =
        KalvoAlert::show(LogLevel::USER, Text("Room is full"), Text("Sorry"), KalvoAlert::OK | KalvoAlert::CANCEL,
                         nullptr, [&](uint32_t detail) { handled.push_back(detail); });
    auto sub = alert->addEventListener(Text(KalvoAlert::CLOSE), [&](Event&) { ++closes; });
    ASSERT_TRUE(alert->shown());
    ASSERT_TRUE(alert->window());
    // The sprite plus the window make 2. Index 1 is the last child, which is drawn above the
    // others.
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_EQ(root->getChildAt(1), alert->window());
    EXPECT_EQ(alert->window()->titleField()->text(), "Sorry");
    EXPECT_EQ(alert->window()->textField()->text(), "Room is full");
    ASSERT_EQ(alert->window()->buttons().size(), 2u);

    // Buttons stand in the order OK, CANCEL, so index 1 must report CANCEL. One click has to reach
    // both the handler passed to show() and the CLOSE listeners.
    alert->window()->buttons()[1]->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
    EXPECT_EQ(handled, std::vector<uint32_t>{KalvoAlert::CANCEL});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(root->numChildren(), 1);
    EXPECT_TRUE(alert->closed());

    // The window can still be reached after closing, so a late press on OK is possible; it must
    // run neither the handler nor the event a second time.
    alert->window()->press(0);  // a closed alert stays closed
    EXPECT_EQ(handled.size(), 1u);
    EXPECT_EQ(closes, 1);
}

TEST_F(KalvoAlertTest, FilteredAlertIsNeverShownAndReportsItselfClosedOnce) {
    auto root = withDisplayRoot();
    KalvoAlert::setAlertLevel(LogLevel::USER);
    bool handlerCalled = false;
    int closes = 0;
    auto alert = KalvoAlert::show(LogLevel::ERROR, Text("x"), Text(), KalvoAlert::OK, nullptr,
                                  [&](uint32_t) { handlerCalled = true; });
    // The listener is added after show() has returned and still hears the close, because a
    // filtered alert reports it only after a delay.
    auto sub = alert->addEventListener(Text(KalvoAlert::CLOSE), [&](Event&) { ++closes; });
    EXPECT_FALSE(alert->shown());
    EXPECT_FALSE(alert->window());
    EXPECT_EQ(root->numChildren(), 1);
    // Stops one millisecond short of the delay, then steps exactly onto it, which pins the moment
    // down. The long advance afterwards shows that the timer doesn't repeat.
    loop->advance(KalvoAlert::kFilteredCloseDelayMs - 1);
    EXPECT_EQ(closes, 0);
    loop->advance(1);
    EXPECT_EQ(closes, 1);
    loop->advance(10000);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(handlerCalled);
}

TEST_F(KalvoAlertTest, HeadlessAlertCountsAsShownWithoutAWindow) {
    // No application was created, so there is no display root to hold a window. close() has to
    // work without one.
    auto alert = KalvoAlert::show(LogLevel::USER, Text("x"));
    EXPECT_TRUE(alert->shown());
    EXPECT_FALSE(alert->window());
    alert->close(KalvoAlert::OK);
    EXPECT_TRUE(alert->closed());
}

}  // namespace
}  // namespace kalvo
