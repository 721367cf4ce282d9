/*
 * Checks how KalvoAlert::show chooses between the framework's alert box and a FakeAlert, going by
 * the level, a mask kept per Runtime and whether there is a place to show the box. The fixture
 * provides that place through a SystemManager with an application; the last test leaves it out. A
 * FakeAlert gets no parent and raises its close event by itself after a delay, so a caller waiting
 * for the close still hears of it. The tests move the clock by hand, which lets them pin that
 * delay to the millisecond.
 */
#include <gtest/gtest.h>

#include "platform/ui/managers/SystemManager.h"
#include "platform/value/ClassObject.h"
#include "runtime/logging/LogLevel.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// A 12 x 12 picture class for the icon argument.
class WarnIcon : public Sprite {
public:
    WarnIcon() {
        // The fill covers the whole square, so its middle, (6, 6), is sure to have this colour
        // when the test reads that pixel from the stage.
        graphics().beginFill(0xFF8800);
        graphics().drawRect(0, 0, 12, 12);
        graphics().endFill();
    }
    static const ClassInfo& classInfoStatic() {
        // Built at the first call and then kept, so its address stays valid for the alert that is
        // given a pointer to it. The factory is what allows an icon to be made from the
        // description alone.
        static const ClassInfo info(
            {.qualifiedName = "test::WarnIcon", .base = &Sprite::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<WarnIcon>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class KalvoAlertTest : public ::testing::Test {
protected:
    // The manager needs its application before an alert can be shown; the frame then lets both
    // settle before the test starts.
    KalvoAlertTest() {
        sm = platform::SystemManager::create(ui.stagePtr());
        app = std::make_shared<UIComponent>();
        sm->setApplication(app);
        ui.runFrames(1);
    }
    // Runs before the members are destroyed, so the manager lets go of the application while both
    // still exist.
    ~KalvoAlertTest() override { sm->setApplication(nullptr); }

    // Both kinds come back as an AlertPtr, so only the dynamic type tells them apart.
    static bool isFake(const AlertPtr& a) { return dynamic_cast<FakeAlert*>(a.get()) != nullptr; }

    UITestStage ui{400, 300};
    platform::SystemManagerPtr sm;
    UIComponentPtr app;
};

TEST_F(KalvoAlertTest, TheMaskDecidesWhichLevelsShow) {
    struct Row {
        uint32_t mask;
        uint32_t level;
        bool shown;
    };
    const uint32_t user = LogLevel::USER;
    const uint32_t six = user | 6;  // start-up with "loglevel" 6: WARNING and DEBUG
    // The mask is a set of levels, not a threshold: with USER and 6 set, WARNING and DEBUG show
    // while ERROR and INFO do not. USER shows even under a mask of 0.
    const Row rows[] = {
        {0, LogLevel::USER, true},  // before start-up set the mask
        {0, LogLevel::ERROR, false},
        {0, 3, true},  // a combination of bits is no level: always shown
        {user, 3, true},
        {user, LogLevel::DEBUG, false},
        {six, LogLevel::WARNING, true},
        {six, LogLevel::DEBUG, true},
        {six, LogLevel::ERROR, false},
        {six, LogLevel::INFO, false},
        {six, LogLevel::USER, true},
        {0xFFFFFFFF, LogLevel::NONE, false},  // NONE never shows
        {0xFFFFFFFF, LogLevel::INFO, true},
    };
    for (const auto& row : rows) {
        KalvoAlert::setAlertLevel(row.mask);
        AlertPtr alert = KalvoAlert::show(row.level, Text("t"));
        EXPECT_EQ(!isFake(alert), row.shown) << "mask " << row.mask << " level " << row.level;
        // The parent is a second sign that does not rely on the type: a real box sits in the
        // pop-up layer, a FakeAlert nowhere.
        EXPECT_EQ(alert->parent() != nullptr, row.shown) << "mask " << row.mask << " level " << row.level;
        // Real boxes are closed so that they do not pile up over the following rows.
        if (row.shown) alert->close(Alert::OK);
    }
}

TEST_F(KalvoAlertTest, MaskBelongsToItsRuntime) {
    KalvoAlert::setAlertLevel(LogLevel::USER | LogLevel::DEBUG);
    {
        // While this second Runtime lives it is the current one, and its mask starts at 0 instead
        // of taking over the value set above. When the block ends the first Runtime is current
        // again, with its mask untouched by the USER written here.
        Runtime other;
        EXPECT_EQ(KalvoAlert::alertLevel(), 0u);
        KalvoAlert::setAlertLevel(LogLevel::USER);
    }
    EXPECT_EQ(KalvoAlert::alertLevel(), LogLevel::USER | LogLevel::DEBUG);
}

TEST_F(KalvoAlertTest, AShownAlertIsTheFrameworksAlertBoxWithItsArguments) {
    std::vector<int> details;
    AlertPtr alert = KalvoAlert::show(
        LogLevel::USER, Text("Room is full"), Text("Sorry"), Alert::OK | Alert::CANCEL, nullptr,
        [&](CloseEvent& e) { details.push_back(e.detail); }, &WarnIcon::classInfoStatic(), Alert::CANCEL);
    // The box is laid out and drawn over these frames; only then can the icon's and button's
    // places be read.
    ui.runFrames(10);
    ASSERT_FALSE(isFake(alert));
    EXPECT_EQ(alert->text(), "Room is full");
    EXPECT_EQ(alert->title(), "Sorry");
    EXPECT_EQ(alert->defaultButtonFlag(), Alert::CANCEL);
    EXPECT_EQ(sm->popUpChildren()->numChildren(), 2) << "over the veil, in the pop-up layer";
    ASSERT_NE(alert->icon(), nullptr);
    EXPECT_NE(dynamic_cast<WarnIcon*>(alert->icon().get()), nullptr);
    // The icon sits left of the text.
    Point icon = alert->icon()->localToGlobal({6, 6});
    EXPECT_EQ(ui.pixel(static_cast<int>(icon.x), static_cast<int>(icon.y)), 0xFF8800u);
    ASSERT_EQ(alert->buttons().size(), 2u);
    // Buttons are listed with OK first and CANCEL second; each entry is a pair whose second half
    // is the button itself.
    auto cancel = alert->buttons()[1].second;
    Point at = cancel->localToGlobal({cancel->width() / 2, cancel->height() / 2});
    ui.click(at.x, at.y);
    // A single entry proves that the handler ran once, and its value is the flag of the button
    // that was clicked.
    EXPECT_EQ(details, std::vector<int>{static_cast<int>(Alert::CANCEL)});
    EXPECT_EQ(alert->parent(), nullptr);
}

TEST_F(KalvoAlertTest, AFilteredAlertIsNeverShownAndReportsItselfClosedOnceAfterThreeSeconds) {
    KalvoAlert::setAlertLevel(LogLevel::USER | 6);
    bool handlerCalled = false;
    // ERROR is not in the mask, so the result is a FakeAlert. The handler given here is dropped
    // along with the text and title, as the checks at the end show.
    AlertPtr alert = KalvoAlert::show(LogLevel::ERROR, Text("x"), Text("y"), Alert::OK, nullptr,
                                      [&](CloseEvent&) { handlerCalled = true; });
    ASSERT_TRUE(isFake(alert));
    int closes = 0;
    int detail = 0;
    // A listener added to the returned alert does hear the close, unlike the handler passed to
    // show.
    auto sub = alert->addEventListener(Text(CloseEvent::CLOSE), [&](Event& e) {
        ++closes;
        detail = static_cast<CloseEvent&>(e).detail;
    });
    EXPECT_FALSE(alert->visible());
    EXPECT_EQ(alert->parent(), nullptr);
    EXPECT_EQ(sm->popUpChildren()->numChildren(), 0);
    EXPECT_TRUE(alert->text().empty()) << "the arguments are not passed on";
    // One millisecond short of the delay nothing may have happened; the next single millisecond
    // brings the event.
    ui.loop().advance(FakeAlert::CLOSE_DELAY_MS - 1);
    EXPECT_EQ(closes, 0);
    ui.loop().advance(1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(detail, -1) << "no button closed it";
    // A long wait afterwards shows that the timer does not repeat.
    ui.loop().advance(10000);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(handlerCalled);
}

TEST(KalvoAlertWithoutScreen, AnAlertWithNowhereToShowGivesAFakeAlert) {
    // This stage has no SystemManager and no application. Even USER, which passes a mask of 0,
    // then ends in a FakeAlert that closes itself after the usual delay.
    UITestStage ui;
    AlertPtr alert = KalvoAlert::show(LogLevel::USER, Text("x"));
    EXPECT_NE(dynamic_cast<FakeAlert*>(alert.get()), nullptr);
    int closes = 0;
    auto sub = alert->addEventListener(Text(CloseEvent::CLOSE), [&](Event&) { ++closes; });
    ui.loop().advance(FakeAlert::CLOSE_DELAY_MS);
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace kalvo
