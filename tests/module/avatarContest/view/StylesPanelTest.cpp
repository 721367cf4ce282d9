/*
 * Drives a StylesPanel on a test stage and checks where its carousel figures stand while votes and
 * list changes come in. Item 0 of the bound list is the waiting figure on the left and item 1 the
 * one in the middle; styleVoted() sends the middle figure right, and an entry added at the front
 * brings the next one in. Time moves only through advance() and layout settles in ui.validate(),
 * so positions are read at exact moments of a movement. The last test plays the burst animation on
 * a stage of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "domain/Shared.gen.h"
#include "module/avatarContest/model/AnimationCurve.h"
#include "module/avatarContest/view/AvatarStyleBoxes.h"
#include "module/avatarContest/view/AvatarStyleRenderer.h"
#include "module/avatarContest/view/CarouselParts.h"
#include "module/avatarContest/view/ContestViewFixture.h"
#include "module/avatarContest/view/StylesPanel.h"
#include "platform/display/MovieClip.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ArrayCollection.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

using Figure = std::shared_ptr<AvatarStyleRenderer>;

std::shared_ptr<AvatarContestEntry> entry(int32_t owner) {
    auto e = std::make_shared<AvatarContestEntry>();
    e->setProfileId(owner);
    return e;
}

// A null entry becomes a null item instead of being dropped, so list({a, nullptr}) has two items
// and an empty place 1.
Value item(const std::shared_ptr<AvatarContestEntry>& e) {
    return e ? Value(std::static_pointer_cast<Object>(e)) : Value::null();
}

std::shared_ptr<ArrayCollection> list(std::initializer_list<std::shared_ptr<AvatarContestEntry>> entries) {
    auto l = std::make_shared<ArrayCollection>();
    for (const auto& e : entries) l->addItem(item(e));
    return l;
}

std::shared_ptr<Votes> votes(double positive) {
    auto v = std::make_shared<Votes>();
    v->setPositive(positive);
    return v;
}

class StylesPanelTest : public testing::ContestViewFixture {
protected:
    // Where a figure stands and how large it is.
    static void expectAt(const Figure& f, const StylesPanel::Place& p) {
        // A fatal assertion in a helper leaves only the helper: it keeps the lines below from
        // reading a null figure, while the calling test goes on with its next line.
        ASSERT_TRUE(f);
        EXPECT_NEAR(f->x(), p.x, 1e-6);
        EXPECT_NEAR(f->y(), p.y, 1e-6);
        EXPECT_NEAR(f->width(), p.width, 1e-6);
        EXPECT_NEAR(f->height(), p.height, 1e-6);
    }
    // A figure counts as on screen only while its parent is the layer itself; a null figure gives
    // false rather than a crash.
    bool inLayer(const Figure& f) const {
        return f && f->parent().get() == testing::named<platform::UIComponent>(*panel, "figureLayer").get();
    }

    // Built from the base fixture's ui, which exists before the members of this class. The four
    // entries differ by their owner ids 1 to 4.
    std::shared_ptr<StylesPanel> panel = ui.add(std::make_shared<StylesPanel>());
    std::shared_ptr<AvatarContestEntry> a = entry(1), b = entry(2), c = entry(3), d = entry(4);
};

TEST_F(StylesPanelTest, ANewListStandsItsTwoEntriesInPlaceWithTheHint) {
    auto styles = list({a, b});
    panel->setStyles(styles);
    ui.validate();
    expectAt(panel->nextStyleToVote(), StylesPanel::LEFT);
    expectAt(panel->styleToVote(), StylesPanel::MIDDLE);
    // Item 0 (a) waits on the left and item 1 (b) is up for the vote, so the list runs from left
    // to middle.
    EXPECT_EQ(panel->nextStyleToVote()->style(), a);
    EXPECT_EQ(panel->styleToVote()->style(), b);
    EXPECT_FALSE(panel->isVotingAnimationRunning());
    EXPECT_EQ(panel->getCurrentStyleToVote(), b);
    ASSERT_TRUE(panel->teaserShown());
    EXPECT_EQ(panel->teaser()->x(), StylesPanel::HINT_X);
    EXPECT_EQ(panel->teaser()->width(), AvatarStyleVoteTeaser::WIDTH);
    EXPECT_EQ(panel->teaser()->label()->text().str(), "VOTE NOW!");
    EXPECT_EQ(panel->width(), StylesPanel::WIDTH);
    EXPECT_EQ(panel->height(), StylesPanel::HEIGHT);
    // The figure layer is masked to the carousel.
    EXPECT_TRUE(testing::named<platform::UIComponent>(*panel, "figureLayer")->mask());

    // The same list again leaves everything as it is.
    const Figure middle = panel->styleToVote();
    // Comparing the figure pointers shows that nothing was rebuilt: a new renderer for the same
    // entry would stand in the same place and still fail here.
    panel->setStyles(styles);
    ui.validate();
    EXPECT_EQ(panel->styleToVote(), middle);
}

TEST_F(StylesPanelTest, AVoteWalksTheFiguresOnePlaceRightAndTheNextEntryIn) {
    auto styles = list({a, b});
    panel->setStyles(styles);
    ui.validate();
    // Both figures are held before the vote because the panel's accessors change roles afterwards:
    // voted moves on to votedStyle(), and next later becomes styleToVote().
    const Figure voted = panel->styleToVote(), next = panel->nextStyleToVote();
    panel->styleVoted();
    EXPECT_TRUE(panel->isVotingAnimationRunning());
    // While the figures move there is nothing to vote on, so the current style is null even though
    // the list still holds b at item 1.
    EXPECT_FALSE(panel->getCurrentStyleToVote());
    EXPECT_FALSE(panel->teaserShown());
    EXPECT_EQ(panel->votedStyle(), voted);

    // Halfway: sine-in on x along the path, the circular shrink 0.5 s into its 0.7 s.
    advance(500);
    // Half of the one-second walk: 1 - cos(pi/4) is about 0.293, so x is about 380 + 280 * 0.293 =
    // 462. The height is eased on its own clock: 5/7 of the shrink gives about 0.300, and 300 -
    // 150 * 0.300 is about 255.
    const double sineIn = 1 - std::cos(0.5 * std::numbers::pi / 2);
    EXPECT_NEAR(voted->x(), 380 + 280 * sineIn, 0.5);
    EXPECT_NEAR(voted->y(), AnimationCurve::yOnVotingPath(voted->x()), 1e-6);
    const double circIn = 1 - std::sqrt(1 - (5.0 / 7) * (5.0 / 7));
    EXPECT_NEAR(voted->height(), 300 - 150 * circIn, 1);
    // At 700 ms the figure has its final size of 50 by 150 but is still walking, so the try-on box
    // stays away until the walk ends at 1000 ms.
    advance(200);
    EXPECT_NEAR(voted->width(), 50, 1e-6);
    EXPECT_NEAR(voted->height(), 150, 1e-6);
    EXPECT_FALSE(voted->tryOnBoxShown());
    advance(300);
    expectAt(voted, StylesPanel::RIGHT);
    EXPECT_TRUE(voted->tryOnBoxShown());
    EXPECT_EQ(testing::named<AvatarStyleTryOnBox>(*voted, "avatarStyleTryOnBox")->style(), b);

    // The result's next entry comes in at position 0 and the third item goes.
    styles->addItemAt(item(c), 0);
    // The list goes from {a, b} over {c, a, b} to {c, a}. That puts a at item 1, which is why it
    // is the current style once this movement is over.
    styles->removeItemAt(2);
    EXPECT_EQ(panel->styleToVote(), next);
    ASSERT_TRUE(panel->nextStyleToVote());
    EXPECT_EQ(panel->nextStyleToVote()->style(), c);
    // A step of zero time lets the new movement set its starting position without moving it on.
    advance(0);
    EXPECT_NEAR(panel->nextStyleToVote()->x(), StylesPanel::ENTERING.x, 1e-6);
    advance(150);
    // The growth waits 0.2 s.
    EXPECT_NEAR(next->height(), 150, 1e-6);
    EXPECT_NEAR(next->y(), AnimationCurve::yOnVotingPath(next->x()), 1e-6);
    // 150 + 730 = 880 ms after the entry came in the movement still counts as running, and at 920
    // ms it no longer does. The final places are read at 1020 ms.
    advance(730);
    EXPECT_TRUE(panel->isVotingAnimationRunning());
    advance(40);
    EXPECT_FALSE(panel->isVotingAnimationRunning());
    EXPECT_EQ(panel->getCurrentStyleToVote(), a);
    advance(100);
    expectAt(next, StylesPanel::MIDDLE);
    expectAt(panel->nextStyleToVote(), StylesPanel::LEFT);
    expectAt(voted, StylesPanel::RIGHT);
}

TEST_F(StylesPanelTest, ResultsBeforeTheMovementsEndShowAtItsEndLaterOnesAtOnceAndTheOldFigureLeaves) {
    auto styles = list({a, b});
    panel->setStyles(styles);
    ui.validate();
    const Figure first = panel->styleToVote();
    panel->styleVoted();
    // The result arrives 400 ms into the one-second walk and is held back; the 600 ms further on
    // complete the walk and bring it up.
    advance(400);
    panel->displayVoteResults(votes(37));
    advance(0);
    EXPECT_FALSE(first->voteResultsShown());
    advance(600);
    ASSERT_TRUE(first->voteResultsShown());
    EXPECT_EQ(testing::named<platform::Label>(*first, "avatarStyleVoteResultBox/positiveVotes")->text().str(), "37");

    styles->addItemAt(item(c), 0);
    styles->removeItemAt(2);
    advance(1000);
    const Figure second = panel->styleToVote();
    // A second vote turns the figure from the first one into the old voted style, which has to
    // leave the right place for the new one.
    panel->styleVoted();
    EXPECT_EQ(panel->oldVotedStyle(), first);
    advance(1000);
    panel->displayVoteResults(votes(0));
    // No time passes here: once the walk is over, a result needs only a validation to show. A vote
    // count of 0 is a result too and appears as "0".
    ui.validate();
    ASSERT_TRUE(second->voteResultsShown());
    EXPECT_EQ(testing::named<platform::Label>(*second, "avatarStyleVoteResultBox/positiveVotes")->text().str(), "0");
    // The former right figure ended at 860, under the mask, and was taken out.
    EXPECT_NEAR(first->x(), StylesPanel::RIGHT.x + StylesPanel::LEAVE_DISTANCE, 1e-6);
    EXPECT_NEAR(first->y(), StylesPanel::RIGHT.y, 1e-6);
    EXPECT_FALSE(inLayer(first));
    EXPECT_FALSE(first->tryOnBoxShown());
    EXPECT_FALSE(panel->oldVotedStyle());
    EXPECT_TRUE(panel->stylesToRemove().empty());
}

TEST_F(StylesPanelTest, ARebuildMidMovementStandsTheNewListInPlaceAtOnce) {
    auto styles = list({a, b});
    panel->setStyles(styles);
    ui.validate();
    const Figure old = panel->styleToVote();
    panel->styleVoted();
    advance(300);
    // Starts the entering movement while the voted figure is 300 ms into its walk, so the new list
    // below arrives with movements of both kinds begun.
    styles->addItemAt(item(c), 0);
    advance(300);
    panel->setStyles(list({c, d}));
    ui.validate();
    EXPECT_FALSE(inLayer(old));
    EXPECT_FALSE(panel->votedStyle());
    expectAt(panel->styleToVote(), StylesPanel::MIDDLE);
    expectAt(panel->nextStyleToVote(), StylesPanel::LEFT);
    EXPECT_EQ(panel->styleToVote()->style(), d);
    EXPECT_FALSE(panel->isVotingAnimationRunning());
    EXPECT_TRUE(panel->teaserShown());
    // No movement of the old figures touches the new ones.
    advance(1000);
    expectAt(panel->styleToVote(), StylesPanel::MIDDLE);
    expectAt(panel->nextStyleToVote(), StylesPanel::LEFT);
}

TEST_F(StylesPanelTest, ListsThatLeaveNoOneToComeOrNoMiddle) {
    // One entry: the middle figure with the hint; after the vote nobody comes and the flag stays.
    panel->setStyles(list({a}));
    ui.validate();
    EXPECT_FALSE(panel->nextStyleToVote());
    EXPECT_EQ(panel->getCurrentStyleToVote(), a);
    EXPECT_TRUE(panel->teaserShown());
    panel->styleVoted();
    advance(2000);
    EXPECT_TRUE(panel->isVotingAnimationRunning());
    // The only figure has moved to the voted role and no entry has come to take the middle.
    EXPECT_FALSE(panel->styleToVote());

    // Item 1 empty: no middle figure, no hint, nothing to vote on; a vote does nothing.
    panel->setStyles(list({a, nullptr}));
    ui.validate();
    EXPECT_FALSE(panel->styleToVote());
    EXPECT_FALSE(panel->teaserShown());
    EXPECT_TRUE(panel->isVotingAnimationRunning());
    EXPECT_FALSE(panel->getCurrentStyleToVote());
    panel->styleVoted();
    panel->displayVoteResults(votes(3));
    EXPECT_FALSE(panel->votedStyle());
}

TEST_F(StylesPanelTest, OnlyANewListOrAnAddAtTheFrontChangeTheScreen) {
    auto styles = list({a, b});
    panel->setStyles(styles);
    ui.validate();
    const Figure left = panel->nextStyleToVote(), middle = panel->styleToVote();
    // Followed through, the list is {a, c, b}, then {a, c}, then {d, c}, and after the add at the
    // front {c, d, c}. The figures for a and b stay on screen all the while, so they are not a
    // mirror of the list.
    styles->addItemAt(item(c), 1);
    styles->removeItemAt(2);
    styles->setItemAt(item(d), 0);
    // Added at the front while the middle is taken: nothing moves.
    styles->addItemAt(item(c), 0);
    advance(1000);
    EXPECT_EQ(panel->nextStyleToVote(), left);
    EXPECT_EQ(panel->styleToVote(), middle);
    expectAt(left, StylesPanel::LEFT);
    expectAt(middle, StylesPanel::MIDDLE);
    // Counting the layer's children also rules out a third figure that was created but never given
    // a role.
    EXPECT_EQ(testing::named<platform::UIComponent>(*panel, "figureLayer")->numChildren(), 2);
}

TEST(CarouselParts, TheBurstPlaysFromItsSecondFrameAndTakesNoMouse) {
    testing::UITestStage ui;
    auto burst = ui.add(std::make_shared<BurstAnimatonContainer>());
    ui.validate();
    EXPECT_EQ(burst->width(), BurstAnimatonContainer::WIDTH);
    EXPECT_EQ(burst->height(), BurstAnimatonContainer::HEIGHT);
    EXPECT_FALSE(burst->mouseEnabled());
    ASSERT_TRUE(burst->clip());
    EXPECT_EQ(burst->clip()->currentFrame(), 1);
    // The clip rests on frame 1 until playBurst() is called, which moves it to frame 2 at once,
    // without any time passing.
    burst->playBurst();
    EXPECT_EQ(burst->clip()->currentFrame(), 2);
    EXPECT_TRUE(burst->clip()->isPlaying());
}

}  // namespace
}  // namespace kalvo
