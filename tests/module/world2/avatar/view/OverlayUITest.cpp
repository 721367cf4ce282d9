// The overlay above a figure on a manual clock: the offset and its bound, the animated badge
// stack (first badge, a pushed badge, two in one frame, removals while badges move, a key in
// use), the info panel's lift of the stack and the you-are-here panel's place and fade.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "module/world2/avatar/TweenOverlayProxy.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/ui/tweens/Tween.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

using platform::Point;
using platform::UIComponent;

// NaN stands for "no minimum". Each ordered comparison with NaN is false, so it does not act like
// a very low number, and the table of the first test expects 80 to become 95 with it.
constexpr double kNoBound = std::numeric_limits<double>::quiet_NaN();
constexpr double kBaseX = -12;
constexpr double kBaseY = -15;

// Width and height are set outright instead of measured, so the steps of the stack can be worked
// out by hand: a badge of the default height lifts the ones above it by 24.
std::shared_ptr<UIComponent> badge(double height = 24) {
    auto view = std::make_shared<UIComponent>();
    view->setWidth(50);
    view->setHeight(height);
    return view;
}

// A you-are-here stand-in: a measured size and a dispose that is counted.
class Panel : public UIComponent, public IDisposable {
public:
    Panel(double w, double h) : w_(w), h_(h) {}
    void dispose() override { ++disposed; }
    // A count instead of a flag, so a second dispose of the same panel would show as 2.
    int disposed = 0;

protected:
    // The size is known only through measure(), so the panel's place depends on a validation pass.
    // The tests validate before they read x, y or width.
    void measure() override {
        setMeasuredWidth(w_);
        setMeasuredHeight(h_);
    }

private:
    double w_, h_;
};

class OverlayUITest : public ::testing::Test {
protected:
    std::shared_ptr<OverlayUI> placed(double offset = 150, double minOffset = 115) {
        auto overlay = ui_.add(std::make_shared<OverlayUI>(Point{200, 250}, offset, minOffset));
        // The first layout pass is over before a test adds anything, so the frames that follow
        // show the effect of its requests alone.
        ui_.validate();
        return overlay;
    }
    // Frames until every fade and move has ended and what waited for them is committed.
    // The stack the badges stand in.
    static std::shared_ptr<UIComponent> badges(const OverlayUI& overlay) {
        return testing::named<UIComponent>(overlay, "badgesContainer");
    }
    void settle(const OverlayUI&) {
        // A request starts its tweens in a later pass, so each round runs one frame before it
        // looks at activeCount(); otherwise a count of 0 would end the wait too early. Work that
        // waited for a move can start new tweens once it is committed, hence the further rounds.
        // The cap of 100 frames keeps an endless tween from hanging the test.
        for (int round = 0; round < 3; ++round) {
            ui_.runFrames(1);
            for (int i = 0; i < 100 && Tweens::of(ui_.runtime()).activeCount() > 0; ++i) ui_.runFrames(1);
        }
        ui_.validate();
    }
    void add(OverlayUI& overlay, const std::shared_ptr<UIComponent>& view, const std::string& key) {
        // Badges added here share one base point, so a difference in y between them comes from the
        // stack.
        overlay.addOverlay(view, Point{kBaseX, kBaseY}, key);
    }

    testing::UITestStage ui_{400, 300};
};

TEST_F(OverlayUITest, AnOffsetSetGainsTheHeadGapAndNeverFallsBelowTheBound) {
    // The gap of 15 is added first and the sum is then raised to the bound: 80 + 15 = 95 becomes
    // 115, while 120 + 15 = 135 stays. In the other order the first row would give 115 + 15 = 130.
    struct Case {
        const char* name;
        double minOffset;
        double set;
        double stored;
    } cases[] = {
        {"raised to the bound", 115, 80, 115},
        {"above the bound", 115, 120, 135},
        {"no bound", kNoBound, 80, 95},
        {"a bound of 0 is none", 0, 80, 95},
        {"a negative bound is none", -10, 80, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayUI overlay(Point{200, 250}, 150, c.minOffset);
        // Stored as given at first: no gap, no bound.
        EXPECT_EQ(overlay.offset(), 150);
        // The offset is the distance upwards from the position to the overlay's origin: 250 - 150
        // = 100.
        EXPECT_EQ(overlay.y(), 100);
        overlay.setOffset(c.set);
        EXPECT_EQ(overlay.offset(), c.stored);
        EXPECT_EQ(overlay.x(), 200);
        EXPECT_EQ(overlay.y(), 250 - c.stored);
    }
}

TEST_F(OverlayUITest, APositionMovesTheOriginAndAShiftByOthersLastsUntilTheNextSet) {
    OverlayUI overlay(std::nullopt, 150, 115);
    overlay.setY(7);
    overlay.setOffset(100);  // no position: nothing placed
    EXPECT_EQ(overlay.y(), 7);
    overlay.setPosition(Point{40, 300});
    EXPECT_EQ(overlay.x(), 40);
    // The offset set while there was no position still counts: 100 + 15 = 115, so y is 300 - 115 =
    // 185.
    EXPECT_EQ(overlay.y(), 185);
    overlay.setY(overlay.y() - 20);  // a bed lifts it
    EXPECT_EQ(overlay.y(), 165);
    overlay.setPosition(Point{41, 300});
    // y is worked out afresh from position and offset, not from the present y, so the lift of 20
    // is lost. Whoever shifts the overlay has to do so again after a new position.
    EXPECT_EQ(overlay.y(), 185);
}

TEST_F(OverlayUITest, TheFirstBadgeFadesInAtItsBaseAndNothingMoves) {
    auto overlay = placed();
    auto a = badge();
    add(*overlay, a, "vip");
    EXPECT_TRUE(overlay->containsOverlay("vip"));
    EXPECT_EQ(a->parent(), nullptr) << "added in the next property pass";
    ui_.runFrames(1);
    ASSERT_EQ(a->parent(), badges(*overlay));
    // The fade alone does not count as tweening, although the badge is still below full alpha in
    // this frame.
    EXPECT_FALSE(overlay->isTweening());
    EXPECT_LT(a->alpha(), 1);
    settle(*overlay);
    EXPECT_EQ(a->alpha(), 1);
    EXPECT_EQ(a->x(), kBaseX);
    EXPECT_EQ(a->y(), kBaseY);
    EXPECT_EQ(overlay->badgeTweenProxies().size(), 1u);
}

TEST_F(OverlayUITest, ANewBadgeTakesTheBaseAndPushesTheOlderUpRemovingItBringsThemDown) {
    auto overlay = placed();
    auto a = badge(), b = badge();
    add(*overlay, a, "a");
    settle(*overlay);
    add(*overlay, b, "b");
    // One frame is enough to commit "b" and start the move of "a"; the move itself takes longer.
    ui_.runFrames(1);
    EXPECT_TRUE(overlay->isTweening());
    settle(*overlay);
    EXPECT_EQ(b->y(), kBaseY);
    EXPECT_EQ(a->y(), kBaseY - 24);
    overlay->removeOverlay("b");
    EXPECT_FALSE(overlay->containsOverlay("b"));
    ui_.runFrames(1);
    EXPECT_EQ(b->parent(), nullptr) << "taken out at once, without a fade";
    settle(*overlay);
    EXPECT_EQ(a->y(), kBaseY);
    EXPECT_EQ(overlay->badgeTweenProxies().size(), 1u);
}

TEST_F(OverlayUITest, TwoBadgesInOneFrameStackInRequestOrderAboveTheBaseAndLiftTheOlderByBoth) {
    auto overlay = placed();
    // The two new badges differ in height, so the final places tell whose height was used for
    // which step.
    auto c = badge(), first = badge(24), second = badge(30);
    add(*overlay, c, "c");
    settle(*overlay);
    add(*overlay, first, "first");
    add(*overlay, second, "second");
    settle(*overlay);
    EXPECT_EQ(first->y(), kBaseY);
    // "second" stands on top of "first", at -15 - 24 = -39, and "c" on top of both, at -15 - 24 -
    // 30 = -69. A badge's own height does not enter its own place.
    EXPECT_EQ(second->y(), kBaseY - 24);
    EXPECT_EQ(c->y(), kBaseY - 54);
    // Oldest, the highest, first.
    ASSERT_EQ(overlay->badgeTweenProxies().size(), 3u);
    EXPECT_EQ(overlay->badgeTweenProxies()[0]->overlay(), c);
    EXPECT_EQ(overlay->badgeTweenProxies()[1]->overlay(), second);
    EXPECT_EQ(overlay->badgeTweenProxies()[2]->overlay(), first);
}

TEST_F(OverlayUITest, ARemovalWhileBadgesMoveWaitsForTheMovesButTheKeyIsFreeAtOnce) {
    auto overlay = placed();
    auto a = badge(), b = badge(), again = badge();
    add(*overlay, a, "a");
    settle(*overlay);
    add(*overlay, b, "b");
    ui_.runFrames(1);
    ASSERT_TRUE(overlay->isTweening());
    overlay->removeOverlay("a");
    EXPECT_FALSE(overlay->containsOverlay("a"));
    add(*overlay, again, "a");
    EXPECT_TRUE(overlay->containsOverlay("a"));
    // Two frames do not end the move. Until it ends the lookup by key and the display list
    // disagree: the removed view is still a child, while its key already belongs to a view without
    // a parent.
    ui_.runFrames(2);
    EXPECT_EQ(a->parent(), badges(*overlay)) << "visible until the moves end";
    EXPECT_EQ(again->parent(), nullptr);
    settle(*overlay);
    EXPECT_EQ(a->parent(), nullptr);
    ASSERT_EQ(again->parent(), badges(*overlay));
    // The first wait lets the removal and then the held badge be committed; this one makes sure
    // that the moves started by that badge have ended too.
    settle(*overlay);
    EXPECT_EQ(again->y(), kBaseY);
    EXPECT_EQ(b->y(), kBaseY - 24) << "lifted by the new badge after coming down from the removed one";
    // The removed badge's key now names the new view.
    EXPECT_EQ(overlay->overlayByKey("a"), again);
}

TEST_F(OverlayUITest, ABadgeRequestedAndRemovedBeforeItsCommitNeverShows) {
    auto overlay = placed();
    auto a = badge();
    add(*overlay, a, "a");
    overlay->removeOverlay("a");
    overlay->removeOverlay("a");  // a repeated removal is ignored
    // Request and removal meet before the property pass, so neither a child nor a proxy may come
    // out of it.
    settle(*overlay);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(overlay->badgeTweenProxies().empty());
}

TEST_F(OverlayUITest, AKeyInUseMovesTheGivenViewAndChangesNothingElse) {
    auto overlay = placed();
    auto a = badge(), other = badge();
    add(*overlay, a, "a");
    settle(*overlay);
    overlay->addOverlay(other, Point{5, 6}, "a");
    // The view handed in is placed at the given point although it is refused, and no child is made
    // of it.
    EXPECT_EQ(other->x(), 5);
    EXPECT_EQ(other->y(), 6);
    settle(*overlay);
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_EQ(overlay->overlayByKey("a"), a);
    EXPECT_EQ(a->y(), kBaseY);
}

TEST_F(OverlayUITest, TheInfoPanelLiftsTheStackByItsHeightAndGoesAtOnce) {
    auto overlay = placed();
    add(*overlay, badge(), "vip");
    settle(*overlay);
    const auto container = badges(*overlay);
    auto panel = badge(34);
    overlay->addAvatarInfoOverlay(panel);
    EXPECT_EQ(panel->parent(), overlay);
    settle(*overlay);
    // The container moves as a whole by the panel's height; the badges keep their own y inside it.
    EXPECT_EQ(container->y(), -34);
    overlay->removeAvatarInfoOverlay();
    EXPECT_EQ(panel->parent(), nullptr) << "taken away at once";
    settle(*overlay);
    EXPECT_EQ(container->y(), 0);
}

TEST_F(OverlayUITest, InfoPanelRequestsWhileTheStackMovesWaitForItsEnd) {
    auto overlay = placed();
    const auto container = badges(*overlay);
    auto panel = badge(34), second = badge(34);
    overlay->addAvatarInfoOverlay(panel);
    ui_.runFrames(1);
    // Guards the premise: a removal waits only while the container is moving, so without a running
    // move the next checks would prove nothing.
    ASSERT_TRUE(overlay->badgesContainerProxy()->isMoveEffectActive());
    overlay->removeAvatarInfoOverlay();
    EXPECT_EQ(panel->parent(), overlay) << "the removal waits";
    overlay->addAvatarInfoOverlay(second);  // ignored: a panel is shown
    settle(*overlay);
    EXPECT_EQ(panel->parent(), nullptr);
    // The refused panel was dropped, not queued: it does not turn up after the first one has gone.
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(container->y(), 0);
    EXPECT_EQ(overlay->avatarInfoOverlay(), nullptr);

    // While the stack comes down, a new panel waits and then shows.
    overlay->addAvatarInfoOverlay(panel);
    settle(*overlay);
    overlay->removeAvatarInfoOverlay();
    ui_.runFrames(1);
    overlay->addAvatarInfoOverlay(second);
    EXPECT_EQ(second->parent(), nullptr);
    settle(*overlay);
    EXPECT_EQ(second->parent(), overlay);
    EXPECT_EQ(container->y(), -34);
}

TEST_F(OverlayUITest, TheYouAreHerePanelStandsCentredOnTheOriginAndIsLetGoAfterItsFade) {
    auto overlay = placed();
    auto first = std::make_shared<Panel>(100, 40);
    overlay->addYouAreHere(first);
    ui_.runFrames(1);
    ui_.validate();
    // Half the measured width to the left and the whole height up, -100 / 2 and -40, so the
    // panel's bottom edge lies on the origin.
    EXPECT_EQ(first->x(), -50);
    EXPECT_EQ(first->y(), -40);
    EXPECT_EQ(first->width(), 100);
    // A new panel lets the shown one go at once.
    auto second = std::make_shared<Panel>(60, 20);
    overlay->addYouAreHere(second);
    EXPECT_EQ(first->disposed, 1);
    ui_.validate();
    EXPECT_EQ(second->x(), -30);
    EXPECT_EQ(second->y(), -20);
    settle(*overlay);
    overlay->removeYouAreHere();
    // Unlike a replacement, a removal fades first; dispose comes when the fade has ended, together
    // with the cleared reference.
    EXPECT_EQ(second->disposed, 0);
    for (int i = 0; i < 20 && overlay->youAreHereOverlay(); ++i) ui_.runFrames(1);
    EXPECT_EQ(second->disposed, 1);
    EXPECT_EQ(second->alpha(), 0);
    EXPECT_EQ(overlay->youAreHereOverlay(), nullptr);
}

TEST_F(OverlayUITest, DisposeReleasesEverythingAndLaterRemovalsDoNothing) {
    auto overlay = placed();
    auto a = badge(), b = badge();
    add(*overlay, a, "a");
    settle(*overlay);
    add(*overlay, b, "b");
    ui_.runFrames(1);
    overlay->addAvatarInfoOverlay(badge(34));
    // At this point a badge move is running and an info panel has just been requested, so dispose
    // has to end running work as well as drop requests.
    overlay->dispose();
    EXPECT_FALSE(overlay->isTweening());
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(overlay->badgeTweenProxies().empty());
    overlay->removeOverlay("a");
    EXPECT_FALSE(overlay->containsOverlay("a"));
    // Further frames give a leftover tween or a waiting commit the chance to touch the disposed
    // overlay.
    ui_.runFrames(20);
}

}  // namespace
}  // namespace kalvo
