// The pet window's parts: the waiting time as text, the placement beside the pet, the pool that
// hands out fresh windows, the trick button's lock, the paw, the care bars and the card's
// presence notice and button rules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/user/ViewPort.h"
#include "domain/room/Geometry.gen.h"
#include "module/petProfile/IPetCardHost.h"
#include "module/petProfile/PawWithNumber.h"
#include "module/petProfile/PetCategoryButton.h"
#include "module/petProfile/PetProfileComponentPool.h"
#include "module/petProfile/PetProfileProxy.h"
#include "module/petProfile/PetProfileUI.h"
#include "module/petProfile/PetProfileWindow.h"
#include "module/petProfile/TrickButton.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/client/CoreTest.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/ColorProgressBar.h"

namespace kalvo {
namespace {

using PetWindowPartsTest = testing::CoreTest;

// Hours are not padded while minutes always take two digits: 61 is one hour and one minute,
// "1:01", and 1439 is 23 * 60 + 59, "23:59". Zero still gives a full "0:00".
TEST_F(PetWindowPartsTest, TheWaitingTimeShowsHoursAndTwoDigitMinutes) {
    const struct {
        int32_t minutes;
        const char* shown;
    } cases[] = {{0, "0:00"}, {1, "0:01"}, {30, "0:30"}, {61, "1:01"}, {600, "10:00"}, {1439, "23:59"}};
    for (const auto& c : cases) EXPECT_EQ(PetProfileWindow::getTimeLeft(c.minutes).str(), c.shown) << c.minutes;
}

TEST_F(PetWindowPartsTest, TheWindowSitsBesideThePetAndStaysOnScreen) {
    ViewPort view;
    view.setX(10);
    view.setY(20);
    view.setScaleX(1);
    view.setScaleY(1);
    // With the view at (10, 20) and scale 1, a pet at (400, 500) is at (410, 520) on screen, so
    // the window goes to 410 + 50 = 460 and 520 - 350 = 170. A pet at y 100 would give -230, which
    // is raised to 5. One at y 900 would give 570, which is cut to 800 - 70 - 295 = 435. At x 900
    // the result 960 is cut to 1200 - 600 = 600.
    const struct {
        double px, py, stageHeight, screenWidth;
        double x, y;
        const char* why;
    } cases[] = {
        {400, 500, 800, 1200, 460, 170, "50 right of and 350 above the pet on screen"},
        {400, 100, 800, 1200, 460, 5, "above the screen: down to 5"},
        {400, 900, 800, 1200, 460, 800 - 70 - 295, "near the bottom: ends 70 above it"},
        {-200, 500, 800, 1200, 5, 170, "left of the screen: at 5"},
        {900, 500, 800, 1200, 600, 170, "at most the screen width less 600"},
        {400, 500, 800, 500, 5, 170, "a narrow screen keeps the left edge"},
    };
    for (const auto& c : cases) {
        P2D at;
        at.setX(c.px);
        at.setY(c.py);
        // 295 is the window height used in the bottom limit. In the last case the right limit is
        // 500 - 600 = -100, so the minimum of 5 has to win over it; applying the two limits the
        // other way round would put the window off the left edge.
        const auto placed = AvatarContextWindow::fitPerfect2Screen(at, view, c.stageHeight, 295, c.screenWidth);
        EXPECT_EQ(placed.x, c.x) << c.why;
        EXPECT_EQ(placed.y, c.y) << c.why;
    }
}

TEST_F(PetWindowPartsTest, EveryWindowIsFreshAndStartsOnTheCard) {
    // The pool is a single shared instance, so the test takes out again both windows it gives back
    // and leaves the pool empty.
    auto& pool = PetProfileComponentPool::getInstance();
    auto first = pool.getProfileFromPool();
    auto second = pool.getProfileFromPool();
    ASSERT_TRUE(first && second);
    // Both windows are out at the same time, so the pool must not hand out the same one twice.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->currentState().str(), PetProfileWindow::PROFILE_STATE);
    EXPECT_EQ(first->width(), PetProfileWindow::WIDTH);
    EXPECT_EQ(first->height(), PetProfileWindow::HEIGHT);
    EXPECT_FALSE(first->resizable());
    EXPECT_FALSE(first->isSticky());
    // A window given back waits its turn and comes back on its card.
    first->setCurrentState(Text(PetProfileWindow::TRICK_STATE));
    // The order of return matters: windows come back first in, first out, so first is expected
    // before second. It goes in on the trick state and must come out on the card.
    pool.returnProfileIntoPool(first);
    pool.returnProfileIntoPool(second);
    auto again = pool.getProfileFromPool();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->currentState().str(), PetProfileWindow::PROFILE_STATE);
    EXPECT_EQ(pool.getProfileFromPool(), second);
    EXPECT_EQ(pool.size(), 0u);
}

TEST_F(PetWindowPartsTest, ALockedTrickShowsItsLevelAndTakesNoClickUntilUnlocked) {
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("petProfile"));
    // {0} takes the pet's name and {1} the required level, so Rex and 10 read "Rex needs level
    // 10". The bundle has to be registered before the button validates, because the tooltip is
    // built from it.
    texts->set(Text("trickRestriction"), Value(Text("{0} needs level {1}")));
    platform::ResourceManager::getInstance().addResourceBundle(texts);
    auto trick = std::make_shared<TrickButton>();
    trick->petName = Text("Rex");
    trick->setRequiredLevel(10);
    trick->setTrickUnlocked(false);
    // Setters are followed by validateNow before the result is read. The paw is a component of its
    // own and needs its own pass before its text is current, hence the second call below.
    trick->validateNow();
    ASSERT_TRUE(trick->paw());
    trick->paw()->validateNow();
    EXPECT_EQ(trick->paw()->shownText().str(), "10");
    EXPECT_FALSE(trick->button()->enabled());
    EXPECT_EQ(trick->button()->toolTip().str(), "Rex needs level 10");
    // A new level on a button that is still locked has to reach the number on the paw, not just
    // the stored value.
    trick->setRequiredLevel(8);
    trick->validateNow();
    trick->paw()->validateNow();
    EXPECT_EQ(trick->paw()->shownText().str(), "8");
    // Unlocking undoes every sign of the lock: the paw is gone, the button takes clicks and the
    // tooltip is emptied.
    trick->setTrickUnlocked(true);
    trick->validateNow();
    EXPECT_EQ(trick->paw(), nullptr);
    EXPECT_TRUE(trick->button()->enabled());
    EXPECT_TRUE(trick->button()->toolTip().empty());
    // Without a key the label is empty.
    EXPECT_TRUE(trick->button()->label().empty());
}

TEST_F(PetWindowPartsTest, APawShowsNoNumberUntilItIsGivenOne) {
    auto paw = std::make_shared<PawWithNumber>();
    paw->validateNow();
    // The value starts at 12 but is not shown. The text stays empty until setPawValue is called,
    // so the default cannot be mistaken for a real level.
    EXPECT_EQ(paw->pawValue(), 12);
    EXPECT_EQ(paw->shownText().str(), "");
    paw->setPawValue(6);
    paw->validateNow();
    EXPECT_EQ(paw->shownText().str(), "6");
}

// The share stays between 0 and 1: 150 of 100 fills the bar, -5 leaves it empty, and a range of 0
// gives 0 rather than a division by zero. With the formula on, 250 against a range of 100 gives
// 0.25, where the plain share would already be full.
TEST_F(PetWindowPartsTest, ACareBarFillsItsShareOfTheRange) {
    const struct {
        double value, range;
        bool formula;
        double share;
    } cases[] = {{50, 100, false, 0.5}, {0, 100, false, 0},     {150, 100, false, 1},
                 {40, 0, false, 0},     {250, 100, true, 0.25}, {-5, 100, false, 0}};
    for (const auto& c : cases) {
        ColorProgressBar bar;
        bar.setUseFormula(c.formula);
        bar.setMaxProgressValue(c.range);
        bar.setCurrentProgressValue(c.value);
        // Compares within a few units of rounding, as the share is the result of a division.
        EXPECT_DOUBLE_EQ(bar.filledShare(), c.share) << c.value << " of " << c.range;
    }
}

TEST_F(PetWindowPartsTest, TheCardTellsEveryPresenceAndTurnsItsButtonsOffOutsideTheRoom) {
    auto owned = std::make_shared<PetProfileUI>();
    PetProfileUI& card = *owned;
    int notices = 0;
    auto sub = card.addEventListener(Text(PetProfileUI::IS_PET_IN_ROOM_CHANGED), [&](platform::Event&) { ++notices; });
    card.setIsPetInRoom(true);
    card.setIsPetInRoom(true);
    // Two calls with the same value give two notices. Listeners therefore cannot take a notice as
    // proof that the presence changed, unlike those of PetProfileProxy, which stays silent on a
    // repeat.
    EXPECT_EQ(notices, 2) << "an unchanged value is told too";
    card.setIsOwnPetProfile(true);
    EXPECT_TRUE(card.strokeButton()->enabled());
    EXPECT_TRUE(card.trickButton()->enabled());
    // Being in the room with the own pet is enough for stroking and tricks, but feeding also
    // depends on the signed-on user, and this test has none.
    EXPECT_FALSE(card.feedButton()->enabled()) << "no signed-on user of level 10";
    card.setIsPetInRoom(false);
    EXPECT_FALSE(card.strokeButton()->enabled());
    EXPECT_FALSE(card.trickButton()->enabled());
    EXPECT_FALSE(card.feedButton()->enabled());
    // The shop does not depend on the pet's presence, so it stays on when the other three go off.
    EXPECT_TRUE(card.shopButton()->enabled());
    // The pet is put back in the room first, so that ownership alone explains why the trick button
    // is off.
    card.setIsPetInRoom(true);
    card.setIsOwnPetProfile(false);
    EXPECT_FALSE(card.trickButton()->enabled()) << "tricks are for the own pet";
}

// The card looks nothing up: its shop and stroke go to the host its mediator hands it, held weakly.
TEST_F(PetWindowPartsTest, TheCardsShopAndStrokeGoToItsHostAndDoNothingWithoutOne) {
    // The list is shared with the host instead of living inside it, because it is read after the
    // host has been destroyed.
    auto calls = std::make_shared<std::vector<std::string>>();
    struct Host : IPetCardHost {
        std::shared_ptr<std::vector<std::string>> calls;
        bool strokeSent = true;
        std::shared_ptr<CallProxy> profileCache() override { return nullptr; }
        std::shared_ptr<IUserData> authUser() override { return nullptr; }
        // The result tells the card whether the stroke went out, and the card waits for an answer
        // only if it did. The responder is dropped here, so no answer ever arrives and the waiting
        // state can be observed.
        bool strokePet(const Text& petId, std::shared_ptr<IResponder>) override {
            calls->push_back("stroke " + petId.str());
            return strokeSent;
        }
        void openPetShop(const Text& petId) override { calls->push_back("petShop " + petId.str()); }
        void openPetGiftShop(std::shared_ptr<PetProfile>) override { calls->push_back("giftShop"); }
        void showProfile(int32_t id) override { calls->push_back("profile " + std::to_string(id)); }
        void withShopFactory(std::function<void(std::shared_ptr<CallProxy>)>) override { calls->push_back("factory"); }
    };
    auto card = std::make_shared<PetProfileUI>();
    auto proxy = std::make_shared<PetProfileProxy>();
    proxy->setPetProfileId(Text("p5"));
    card->setProfileProxy(proxy);
    card->setIsOwnPetProfile(true);
    // These two calls come before any host is set. They must leave no entry, which the full list
    // at the end confirms.
    card->stroke();
    card->openShop();
    EXPECT_FALSE(card->isStroking()) << "no host: nothing is sent";

    auto host = std::make_shared<Host>();
    host->calls = calls;
    card->setHost(host);
    card->stroke();
    EXPECT_TRUE(card->isStroking()) << "until the answer comes";
    card->openShop();
    // From here on the host still records the stroke but reports it as not sent. That is why the
    // list holds a second "stroke p5" although the card is not waiting.
    host->strokeSent = false;
    card->stroke();
    EXPECT_FALSE(card->isStroking()) << "a stroke that was not sent is not waited for";
    // Drops the only strong reference, as the card holds the host weakly. Had the card kept it
    // alive, the two calls below would add two more entries.
    host.reset();
    card->stroke();
    card->openShop();
    EXPECT_EQ(*calls, (std::vector<std::string>{"stroke p5", "petShop p5", "stroke p5"}))
        << "a gone host hears nothing";
}

// The feed state asks the mediator's way for the waiting time: none given, the window stays; a
// wait of zero opens the food shop, any other the overfed notice.
TEST_F(PetWindowPartsTest, FeedingAsksTheGivenWayForTheWaitAndGoesWhereItSays) {
    auto window = PetProfileComponentPool::getInstance().getProfileFromPool();
    auto proxy = std::make_shared<PetProfileProxy>();
    proxy->setPetProfileId(Text("p5"));
    window->setProfileProxy(proxy);
    // No source for the waiting time is set yet, so the request to feed must leave the window on
    // its card.
    window->changeState(Text(PetProfileWindow::FEED_STATE));
    EXPECT_EQ(window->currentState().str(), PetProfileWindow::PROFILE_STATE) << "nobody to ask";

    std::vector<std::string> asked;
    std::shared_ptr<IResponder> pending;
    // The source only stores the responder, so the test decides when the answer comes and can look
    // at the window in between.
    window->setFeedLimitSource([&](Text id, std::shared_ptr<IResponder> answer) {
        asked.push_back(id.str());
        pending = std::move(answer);
    });
    const struct {
        int32_t minutes;
        const char* state;
    } cases[] = {{0, PetProfileWindow::FEED_STATE}, {30, PetProfileWindow::OVERFEEDED_STATE}};
    for (const auto& c : cases) {
        // The round before left the window in another state. setCurrentState switches at once,
        // while changeState to the feed state first asks for the wait.
        window->setCurrentState(Text(PetProfileWindow::PROFILE_STATE));
        window->changeState(Text(PetProfileWindow::FEED_STATE));
        ASSERT_TRUE(pending);
        EXPECT_EQ(window->currentState().str(), PetProfileWindow::PROFILE_STATE) << "until the answer";
        // The answer arrives as a ResultEvent around the minutes, itself wrapped in a Value. Zero
        // leads on to feeding and 30 to the overfed state.
        pending->result(Value(std::make_shared<ResultEvent>(Value(c.minutes), nullptr, nullptr)));
        EXPECT_EQ(window->currentState().str(), c.state) << c.minutes;
    }
    // One question per round, each with the proxy's pet id. The attempt made before the source was
    // set does not count.
    EXPECT_EQ(asked, (std::vector<std::string>{"p5", "p5"}));
    window->setCurrentState(Text(PetProfileWindow::PROFILE_STATE));
    window->changeState(Text(PetProfileWindow::FEED_STATE));
    // A failed answer ends the third request: the window neither feeds nor shows the overfed
    // notice.
    pending->fault(Value::null());
    EXPECT_EQ(window->currentState().str(), PetProfileWindow::PROFILE_STATE) << "a failure changes nothing";
}

}  // namespace
}  // namespace kalvo
