// The loadable game's window on a stage: its loading state, the game's size, the cover while
// the player may not act (drawn), the status panels and the test controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/dualPlayerNextGen/events/DualPlayerDummyControlEvent.h"
#include "module/dualPlayerNextGen/view/DualPlayerNextGenWindow.h"
#include "module/dualPlayerNextGen/view/DummyControls.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::dualPlayerNextGen {
namespace {

// The games in these tests are filled with this one flat colour, so a pixel equal to it shows the
// game itself and any other value shows something drawn over it.
constexpr uint32_t kGameColor = 0x20A040;

// Each test gets its own stage with the window already on it. The stage supplies layout and
// drawing through runFrames, and close events from the window are counted in `closed`.
class DualPlayerNextGenWindowTest : public ::testing::Test {
protected:
    DualPlayerNextGenWindowTest() {
        ui.stage().addChild(window);
        // The listener writes to `closed` through `this`. All members are built before this body
        // runs, so the counter is already 0 when the first event can arrive.
        closes = window->addEventListener(Text(DualPlayerNextGenWindow::CLOSE_EVENT),
                                          [this](platform::Event&) { ++closed; });
        ui.runFrames(2);
    }
    // The window is taken off the stage while both still exist, because a destructor body runs
    // before the members are destroyed.
    ~DualPlayerNextGenWindowTest() override { ui.stage().removeChildren(); }

    // A plain green game of the given size.
    std::shared_ptr<platform::Canvas> game(double w, double h) {
        auto g = std::make_shared<platform::Canvas>();
        g->setWidth(w);
        g->setHeight(h);
        g->setStyle(Text("backgroundColor"), Value(static_cast<double>(kGameColor)));
        return g;
    }
    bool inWindow(std::shared_ptr<platform::DisplayObject> shown) const {
        // The climb starts at the parent, so a null object, an object without a parent and the
        // window itself all give false. Only something nested in the window, at whatever depth,
        // gives true.
        for (auto up = shown ? shown->parent() : nullptr; up; up = up->parent())
            if (up.get() == static_cast<platform::DisplayObjectContainer*>(window.get())) return true;
        return false;
    }
    static void click(const std::shared_ptr<platform::DisplayObject>& target) {
        // The event goes straight to the target without a mouse position, so the target needs no
        // place on screen and what is drawn above it plays no part.
        target->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }
    // The colour in the middle of the game area, as drawn.
    uint32_t gameAreaColor() {
        // Changes made since the last frame, such as setActive, must be drawn before the pixel is
        // read, or the old picture would be measured.
        ui.runFrames(2);
        const auto box = testing::named<platform::Canvas>(*window, "gameImage")->getBounds(nullptr);
        // The middle keeps clear of borders and edges. A box at x 10 that is 500 wide is read at x
        // 260, and a fraction is cut off by the cast.
        return ui.pixel(static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + box.height / 2));
    }

    // The stage is declared first so that it is destroyed last, after the window and the
    // subscription.
    testing::UITestStage ui{900, 700};
    std::shared_ptr<DualPlayerNextGenWindow> window = std::make_shared<DualPlayerNextGenWindow>();
    Subscription closes;
    int closed = 0;
};

TEST_F(DualPlayerNextGenWindowTest, LoadsThenTakesTheGamesSizeAndCoversItWhileItMayNotAct) {
    EXPECT_EQ(window->width(), 600);
    EXPECT_EQ(window->height(), 500);
    EXPECT_EQ(testing::named<platform::Label>(*window, "loadText")->text().str(), "loading game...");
    EXPECT_TRUE(testing::named<platform::Label>(*window, "loadText")->visible());
    EXPECT_TRUE(window->isBlocked());
    EXPECT_TRUE(window->cover()->visible());
    EXPECT_EQ(window->enemyName().str(), "...");

    window->addGame(game(500, 400));
    ui.runFrames(2);
    // The window follows the game: 500 by 400 becomes 504 by 430, which is 4 more across and 30
    // more down.
    EXPECT_EQ(window->width(), 504);
    EXPECT_EQ(window->height(), 430);
    EXPECT_FALSE(testing::named<platform::Label>(*window, "loadText")->visible());
    EXPECT_FALSE(testing::named<platform::Label>(*window, "loadText")->includeInLayout());

    // Covered: the game shows darkened; active: in its own colour; covered again.
    const uint32_t covered = gameAreaColor();
    // The exact shade under the cover is left open here. The value read is kept and serves as the
    // reference once the game is covered again.
    EXPECT_NE(covered, kGameColor);
    window->setActive(true);
    EXPECT_FALSE(window->isBlocked());
    EXPECT_EQ(gameAreaColor(), kGameColor);
    window->setActive(false);
    EXPECT_EQ(gameAreaColor(), covered);

    window->removeGame();
    EXPECT_EQ(testing::named<platform::Canvas>(*window, "gameImage")->numChildren(), 0);
}

// The three panels are shown in turn on one window, so `closed` carries over from step to step: it
// must stay 0 after the second panel's button and reach 1 with the third's.
TEST_F(DualPlayerNextGenWindowTest, OneStatusPanelAtATimeAndItsButtonClosesTheWindowWhenAsked) {
    window->addErrorPanel(Text("world"), Text("game_opponentLeftRoom"));
    // Holding the first panel here keeps it alive after its replacement, so its missing parent can
    // still be checked.
    auto first = window->statusPanel();
    window->addErrorPanel(Text("world"), Text("game_opponentCanceledGame"), false);
    auto second = window->statusPanel();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parent(), nullptr) << "the second replaces the first";
    EXPECT_TRUE(inWindow(second));
    click(second->button());
    EXPECT_EQ(closed, 0) << "shown with closeOnButton false";
    // With closeOnButton false a click neither raises the close event nor takes the panel away.
    EXPECT_EQ(window->statusPanel(), second);

    // Without the last argument the button does close, so the click raises one close event and
    // leaves no status panel behind.
    window->addErrorPanel(Text("world"), Text("game_opponentTimedOut"));
    click(window->statusPanel()->button());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(window->statusPanel(), nullptr);
}

TEST_F(DualPlayerNextGenWindowTest, TestControlsShowOnlyWhenAskedAndAreRaisedAgainByTheWindow) {
    auto controls = testing::named<dualPlayerNextGen::DummyControls>(*window, "dummyControls");
    EXPECT_FALSE(controls->visible());
    EXPECT_FALSE(controls->includeInLayout());
    std::vector<std::string> raised;
    // The handlers write to `raised` by reference. This vector is declared after it, so the
    // subscriptions are destroyed before the list they fill.
    std::vector<Subscription> listening;
    for (const char* type : DummyControls::types())
        listening.push_back(
            window->addEventListener(Text(type), [&](platform::Event& e) { raised.push_back(e.type().str()); }));
    window->showDummyControls();
    ui.runFrames(2);
    EXPECT_TRUE(controls->visible());
    ASSERT_EQ(controls->buttons().size(), 6u);
    // The clicks go to the buttons, but the listeners sit on the window, so an entry appears only
    // if the window raises the event itself. Clicking in list order also fixes the order of the
    // buttons.
    for (const auto& button : controls->buttons()) click(button);
    EXPECT_EQ(raised, (std::vector<std::string>{"win", "lose", "draw", "startMasterRound", "startSlaveRound",
                                                "startDoubleRound"}));
}

}  // namespace
}  // namespace kalvo::dualPlayerNextGen
