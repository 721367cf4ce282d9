/*
 * Plays the skill-game machine's whole round trip in a simulated world: a click opens the games
 * window, a script call starts the game in the page, and the page's callback brings the score
 * back. That score updates the high-score lists and can open the prize wheel, where spins and
 * purchases go to the gaming service. The free helpers look up the live mediator, panel and avatar
 * on each call, while the fixture owns the world and prepares its replies. Replies that shape
 * sign-on must be set before a client is built. Client state is mostly touched inside in(), and
 * outcomes that take time are awaited with settle().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "domain/Shared.gen.h"
#include "domain/room/Avatars.gen.h"
#include "module/skillBasedGames/controller/SkillBasedGamesMediator.h"
#include "module/skillBasedGames/controller/WheelOfFortuneMediator.h"
#include "module/skillBasedGames/events/WheelOfFortuneEvent.h"
#include "module/skillBasedGames/view/PagePointer.h"
#include "module/skillBasedGames/view/SkillBasedGamesView.h"
#include "module/skillBasedGames/view/UserScoreList.h"
#include "module/skillBasedGames/view/WheelOfFortuneBubble.h"
#include "module/skillBasedGames/view/WheelOfFortunePanel.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/ErrorDialogs.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/GamingService.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/UserTaskService.h"
#include "uikit/controller/SoundEffectPlayer.h"

namespace kalvo::app {
namespace {

using testing::GamingService;
using testing::SmallWorld;
using Texts = std::vector<std::string>;

// Serves both as the key hear() registers under and as the header prizeMessage() sends. The two
// must agree, since the message's body has a different type and would not lead to this handler by
// itself.
constexpr const char* kPrizeType = "com.kalvo.domain.WheelOfFortunePrizeMessage";

// Gives null when the context does not exist, both before the window was first opened and after it
// was closed, so waits can poll it at any time. Code that dereferences the result at once relies
// on an earlier wait having seen the window.
std::shared_ptr<SkillBasedGamesMediator> mediator() {
    auto context = Contexts::available(SmallWorld::kSkillBasedGamesContext);
    return context ? std::dynamic_pointer_cast<SkillBasedGamesMediator>(
                         context->facade()->retrieveMediator(Text(SkillBasedGamesMediator::NAME)))
                   : nullptr;
}

// Each step may be missing, and then the result is null. The panel is looked up anew each time, so
// after one wheel has replaced another this returns the new one; a test that needs the old one
// must keep its own pointer.
std::shared_ptr<WheelOfFortunePanel> panel() {
    auto m = mediator();
    auto wheel = m ? m->wheelOfFortuneMediator() : nullptr;
    return wheel ? wheel->panel() : nullptr;
}

// "no wheel" is this helper's own word, not a panel state. It lets a wait or a table of cases
// treat the absence of the wheel like any other state.
std::string wheelState() {
    auto p = panel();
    return p ? p->currentState().str() : "no wheel";
}

// A list as "profile id:score", in its order.
Texts shown(const std::shared_ptr<ArrayCollection>& list) {
    Texts out;
    // A null list reads as an empty one. Entries that are not a UserScore are skipped and so
    // shorten the result, while placeholder entries stay visible as "0:0", which lets a comparison
    // check the padding too.
    for (const auto& item : list ? list->items() : ValueList{})
        if (auto e = item.as<UserScore>())
            out.push_back(std::to_string(e->profileId()) + ":" + std::to_string(e->score()));
    return out;
}

// The game the room shows over the own avatar: "title opponent", "-" for none.
std::string ownGameInfo() {
    // Walks from the room's context through its model to the own avatar. Any missing link ends in
    // "no avatar", kept apart from "-", so that waiting for the game to disappear cannot succeed
    // merely because the room is gone.
    auto room = Contexts::available(std::string(contexts::WorldRoom) + SmallWorld::kStartRoom);
    auto facade = room ? room->facade() : nullptr;
    auto model = facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
    auto own = model && model->avatarsById()
                   ? model->avatarsById()->get("Avatar" + std::to_string(SmallWorld::kUserId)).as<World2AvatarImpl>()
                   : nullptr;
    if (!own) return "no avatar";
    auto game = own->gameInfo();
    return game ? game->title().str() + " " + std::to_string(game->opponent()) : "-";
}

// The skill-game machine's view in the start room once it is drawn.
std::shared_ptr<World2ObjectSprite> machineView() {
    return drawnRoomObject(SmallWorld::kStartRoom, SmallWorld::kSkillGameMachine);
}

// Smalla in the start room that holds the skill-game machine, in a page that runs the game.
class SkillBasedGamesEndToEndTest : public ::testing::Test {
protected:
    // The machine is placed before any client exists, because clients are built in the test
    // bodies, after this constructor has run. Entering the start room therefore finds the machine
    // there.
    SkillBasedGamesEndToEndTest() { small.plantStartRoom({small.skillGameMachine()}); }

    // Smalla signs on with these privileges beside her own.
    void grant(const std::vector<std::string>& privileges) {
        // Changes the answer to the sign-on request, so it has to run before the client is
        // constructed. The list is built anew from the arguments, so name every wanted privilege
        // in one call.
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& p : privileges)
            list->addItem(testing::typedObject("com.kalvo.domain.Privilege", {{"val", Value(Text(p))}}));
        small.signOnService().setReply(
            SmallWorld::kSignOnToken,
            testing::WorldReply::ok(testing::withMembers(
                SmallWorld::ownProfile(testing::SignOnService::profile(SmallWorld::kUserId, SmallWorld::kUserName)),
                {{"intrinsicPrivileges", Value(std::static_pointer_cast<Object>(list))}})));
    }
    // Enters the room, clicks the machine and waits for the window with its lists.
    static void open(WorldClient& client) {
        // A failed assertion in this helper leaves only the helper, and the calling test goes on.
        // When a test reports several failures, look at the one from here first.
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        // The client runs in a page that takes script calls.
        client.page()->pageAvailable = true;
        ASSERT_TRUE(client.settle([] { return machineView() != nullptr; }));
        const auto view = client.in([] { return machineView(); });
        // The click has to hit the machine's own view. Comparing the result with it catches
        // another object lying over the machine's middle, which would otherwise show up only as a
        // window that never opens.
        ASSERT_EQ(clickMiddle(client, *view), view);
        // Three things must hold together: the view is on display, a high score is set and loading
        // has ended. Tests read the lists right after open(), so waiting for the window alone
        // would be too early.
        ASSERT_TRUE(client.settle([] {
            auto m = mediator();
            return m && m->view()->parent() && m->highScore() && !m->view()->isLoadingHighScore();
        }));
    }
    static void start(WorldClient& client) {
        // All three flags are false for an ordinary start that goes straight to the page. The
        // admin test passes true for each and gets the points row instead of a page call.
        client.in([] { mediator()->view()->startClicked(false, false, false); });
    }
    // The page reports the end of the game.
    static void finish(WorldClient& client, int32_t status, double score) {
        // Imitates the page's script by firing the registered callback with a status and an object
        // that holds the score. A finish withdraws that callback, so each call needs a start()
        // before it.
        client.in([&] {
            auto result = makeObject();
            result->set(Text("score"), Value(score));
            client.page()->fire(SkillBasedGamesMediator::FINISHED_CALLBACK, {Value(status), Value(result)});
        });
    }
    // The arguments of each call of the operation so far.
    Texts sent(const char* destination, const char* operation) const {
        // The calls accumulate over the life of the world. To check a single step, compare with
        // the count taken before it, as the badge check in the table of cases does.
        Texts out;
        for (const auto& call : world.calls(destination, operation)) out.push_back(call.arguments);
        return out;
    }
    // The new-best activities Smalla posted, in order.
    Texts activities() {
        Texts out;
        // Searching backwards from position 0 can match only at the very beginning, so this is a
        // prefix test. Other notification calls of the same user are left out.
        for (const auto& line : small.notificationService().calls(SmallWorld::kUserId))
            if (line.rfind("postHighscoreActivity", 0) == 0) out.push_back(line);
        return out;
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    // Records the "KalvoType" of every user-channel message of the type that reaches its handlers.
    static void hear(const std::string& type, std::shared_ptr<Texts> heard) {
        // The handler holds its own share of the list, so it may run at any later time without
        // depending on the scope that registered it. An event without a message is ignored, and
        // null is returned for every call.
        auto handler = std::make_shared<Function>([heard](Args args) {
            auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
            if (event && event->message) heard->push_back(testing::textOf(event->message->header("KalvoType")));
            return Value();
        });
        auto handlers = std::make_shared<Object>();
        handlers->set(Text(type), Value(std::make_shared<MessageHandlerDescriptor>(handler)));
        // The manager is found through the current client's contexts, so this must run inside
        // in(), as both callers do. Register before the spin, or the prize message could arrive
        // unheard.
        IMessagingManager::Stub(Contexts::get(contexts::RPCManager)).addUserHandlers(handlers);
    }
    static Value prizeMessage() {
        auto message = std::make_shared<platform::AsyncMessage>();
        // The header names the prize type while the body is a fame-points message. Hearing it
        // under the prize type therefore shows that the header decides which handler gets it.
        message->setHeader("KalvoType", Value(Text(kPrizeType)));
        message->body = testing::typedObject("com.kalvo.domain.FamePointsChangedMessage", {{"famePoints", Value(25)}});
        return Value(std::static_pointer_cast<Object>(message));
    }

    // Members are built in the order of declaration and destroyed in reverse. The small world
    // takes a reference to this one, so it must stay below it.
    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(SkillBasedGamesEndToEndTest, TheMachineOpensTheGamesWindowWithItsListsInPagesOfFive) {
    WorldClient smalla(small, "smalla");
    open(smalla);
    // One request supplies both the daily and the weekly list. The same count is checked again at
    // the end, to show that switching tabs and paging ask the server for nothing more.
    ASSERT_EQ(sent(GamingService::destination, "getHighScore").size(), 1u);
    EXPECT_TRUE(contains(sent(GamingService::destination, "getHighScore")[0], SmallWorld::kSkillGame));
    smalla.in([] {
        auto m = mediator();
        EXPECT_EQ(shown(m->highScore()->dailyUserScores()), (Texts{"1002:700", "1003:400", "0:0", "0:0", "0:0"}));
        EXPECT_EQ(shown(m->highScore()->weeklyUserScores()), (Texts{"1002:900", "0:0", "0:0", "0:0", "0:0"}));
        EXPECT_EQ(m->view()->myScorePoints()->text().str(), std::to_string(SmallWorld::kSkillGameBest));
        EXPECT_EQ(m->pointsRequired(), SmallWorld::kSkillGamePoints);
        EXPECT_TRUE(contains(testing::named<platform::Label>(*m->view(), "entryText")->text().str(), "500 Points"))
            << testing::named<platform::Label>(*m->view(), "entryText")->text().str();
        // The week's tab shows the week's list of the same high score.
        m->view()->selectTab(1);
        // Compares the pointers, not the contents: the strip must show the very list held by the
        // high score, so a later change to that list concerns the one on display.
        EXPECT_EQ(testing::named<UserScoreList>(*m->view(), "scoreList")->dataProvider(),
                  m->highScore()->weeklyUserScores());
        // Without the privileges the developer row stays hidden.
        EXPECT_FALSE(testing::named<platform::UIComponent>(*m->view(), "developerRow")->visible());
        // The own page of a list of 15 whose 13th entry is Smalla's: entries 10 to 14.
        auto fifteen = std::make_shared<ArrayCollection>();
        for (uint32_t i = 0; i < 15; ++i) {
            auto e = std::make_shared<UserScore>();
            // The other entries get ids from 2000 to 2014, well away from Smalla's 1001, so just
            // one entry can be taken for her own. Index 12 lies in the third page of five, which
            // starts at 10; being the last page, it leaves only the way back enabled.
            e->setProfileId(i == 12 ? static_cast<uint32_t>(SmallWorld::kUserId) : 2000 + i);
            e->setScore(1000 - i);
            fifteen->addItem(Value(std::static_pointer_cast<Object>(e)));
        }
        auto strip = testing::named<UserScoreList>(*m->view(), "scoreList");
        strip->setDataProvider(fifteen);
        EXPECT_EQ(strip->first(), 0);
        strip->scrollToOwnUser();
        EXPECT_EQ(strip->first(), 10);
        EXPECT_TRUE(strip->back()->enabled());
        EXPECT_FALSE(strip->forward()->enabled());
    });
    EXPECT_EQ(sent(GamingService::destination, "getHighScore").size(), 1u);
}

TEST_F(SkillBasedGamesEndToEndTest, AFinishedGameEntersTheScoreCountsTheBadgeAndTheWheelSpinsForThePrize) {
    // The name and the amount differ on purpose of the check: "COINS_100" decides where the wheel
    // stops, while 250 is the amount shown. Mixing up the two would be visible in the assertions
    // after the spin.
    small.gamingService().setPrize({"COINS_100", 250, prizeMessage()});
    WorldClient smalla(small, "smalla");
    open(smalla);
    auto heard = std::make_shared<Texts>();
    smalla.in([&] { hear(kPrizeType, heard); });
    start(smalla);
    smalla.in([&] {
        ASSERT_FALSE(smalla.page()->calls.empty());
        const auto& call = smalla.page()->calls.back();
        EXPECT_EQ(call.function, SkillBasedGamesMediator::START_FUNCTION);
        // The number of arguments is asserted before they are indexed. A failure leaves only this
        // lambda, so the test itself continues.
        ASSERT_EQ(call.args.size(), 4u);
        EXPECT_EQ(call.args[0].asText().str(), SmallWorld::kSkillGame);
        EXPECT_EQ(platform::toNumber(call.args[1]), 760);
        EXPECT_EQ(platform::toNumber(call.args[2]), 600);
        EXPECT_EQ(call.args[3].asText().str(), "en_US");
        EXPECT_TRUE(smalla.page()->hasCallback(SkillBasedGamesMediator::FINISHED_CALLBACK));
    });
    EXPECT_TRUE(smalla.settle([] { return ownGameInfo() == "g1 0"; })) << smalla.in([] { return ownGameInfo(); });

    finish(smalla, 1, 600);
    smalla.in([&] {
        auto m = mediator();
        // The own entry takes the place of the last placeholder and moves into score order.
        EXPECT_EQ(shown(m->highScore()->dailyUserScores()), (Texts{"1002:700", "1001:600", "1003:400", "0:0", "0:0"}));
        EXPECT_EQ(shown(m->highScore()->weeklyUserScores()), (Texts{"1002:900", "1001:600", "0:0", "0:0", "0:0"}));
        EXPECT_EQ(m->highScore()->myScore(), 600u);
        EXPECT_EQ(m->view()->myScorePoints()->text().str(), "600");
        // The callback is honoured once: the finish withdrew it.
        EXPECT_FALSE(smalla.page()->hasCallback(SkillBasedGamesMediator::FINISHED_CALLBACK));
    });
    EXPECT_TRUE(smalla.settle([] { return ownGameInfo() == "-"; }));
    // The wheel starts out showing "spin now"; the spins left arrive with the played-games counter.
    ASSERT_TRUE(smalla.settle([&] {
        // The order of the conditions matters: a state other than "no wheel" proves that there is
        // a panel, and only then is it dereferenced. The activity, the badge and the counter are
        // awaited together because no order among them is assumed.
        return !activities().empty() && !sent("ProfileService", "incrementBadge").empty() &&
               wheelState() == WheelOfFortunePanel::STATE_SPIN_NOW && panel()->gamesLeft() > 0;
    })) << wheelState();
    EXPECT_EQ(activities(), Texts{std::string("postHighscoreActivity g1 ") + SmallWorld::kStartRoom});
    EXPECT_TRUE(contains(sent("ProfileService", "incrementBadge").back(), SmallWorld::kSkillGame));
    EXPECT_EQ(smalla.in([] { return panel()->gamesLeft(); }), static_cast<uint32_t>(SmallWorld::kSkillGameSpins));

    // A spin: one prize request, however often the start is raised while it runs.
    smalla.in([] {
        // The event repeats the start while the first spin is still running. The single "amILucky"
        // request and the counter that drops by exactly one, checked after the win, show that the
        // repeat had no effect.
        panel()->startSpin();
        panel()->dispatchEvent(std::make_shared<WheelOfFortuneEvent>(Text(WheelOfFortuneEvent::START_WHEEL)));
    });
    ASSERT_TRUE(smalla.settle([] { return wheelState() == WheelOfFortunePanel::STATE_WIN; }, 20000, 10))
        << wheelState();
    EXPECT_EQ(sent(GamingService::destination, "amILucky").size(), 1u);
    EXPECT_TRUE(contains(sent(GamingService::destination, "amILucky")[0], SmallWorld::kSkillGame));
    smalla.in([&] {
        auto p = panel();
        EXPECT_DOUBLE_EQ(p->wheelAngle(), WheelOfFortunePanel::targetAngleOf("COINS_100"));
        EXPECT_EQ(p->gamesLeft(), static_cast<uint32_t>(SmallWorld::kSkillGameSpins - 1));
        EXPECT_EQ(p->winText().str(), "250");
        EXPECT_EQ(p->winningText()->text().str(), "Your prize:<br>250");
        // Every tick of the turning wheel and the prize were played through the sound effects.
        auto sounds = Contexts::available(contexts::SoundEffect);
        ASSERT_TRUE(sounds);
        auto player =
            std::dynamic_pointer_cast<SoundEffectPlayer>(sounds->facade()->retrieveMediator(Text("SoundEffect")));
        ASSERT_TRUE(player);
        const auto played = [&](const char* name) {
            return std::count_if(player->playbacks().begin(), player->playbacks().end(),
                                 [&](const SoundEffectPlayer::Playback& b) { return b.name == Text(name); });
        };
        // Without this lower bound the next comparison would also hold for a wheel that never
        // ticked, as 0 played sounds equal 0 ticks.
        EXPECT_GT(p->ticks(), 20);
        EXPECT_EQ(played(WheelOfFortunePanel::TICK_SOUND), p->ticks());
        EXPECT_EQ(played(WheelOfFortuneMediator::WIN_SOUND), 1);
    });
    EXPECT_EQ(*heard, Texts{kPrizeType});

    // Another finished game while the wheel is open: the old wheel gives way to a new one.
    start(smalla);
    // Holding the old panel keeps its memory in use, so the new panel cannot have the same
    // address. The inequality below therefore really means another object. The wait also allows
    // for a moment with no panel at all.
    const auto before = smalla.in([] { return panel(); });
    finish(smalla, 1, 650);
    ASSERT_TRUE(smalla.settle([&] { return panel() && panel() != before && wheelState() == "spinNow"; }))
        << wheelState();
}

TEST_F(SkillBasedGamesEndToEndTest, OnlyAFinishedGameCountsTheBadgeAndOpensTheWheelAndBadScoresCountAsNone) {
    WorldClient smalla(small, "smalla");
    open(smalla);
    // The cases run in order on one client and build on each other. The first raises the best
    // score to 600 although status 0 earns no badge, so the score counts whatever the status. The
    // rest must leave 600 alone: 300 and 500 are lower, and -1 counts as no score. With status 1,
    // 300 falls short of the 500 points required, while 500 just meets them.
    const struct {
        int32_t status;
        double score;
        bool badge;
        const char* wheel;
        uint32_t best;
    } cases[] = {
        {0, 600, false, "no wheel", 600},
        {1, 300, true, WheelOfFortunePanel::STATE_POINTS_FAIL, 600},
        // Taken as unsigned, -1 would be a best score of 4294967295.
        {0, -1, false, "no wheel", 600},
        // Just the points required: the spins left are asked for.
        {1, 500, true, WheelOfFortunePanel::STATE_SPIN_NOW, 600},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.status) + " with " + std::to_string(c.score);
        // Closes the wheel left by the previous case, so the state awaited below can only come
        // from this game. Without it, a case expecting "no wheel" would find the old one.
        smalla.in([] { mediator()->closeWheelOfFortune(); });
        // Badge calls add up over the cases, so each is measured from its own start: the second
        // case goes from 0 to 1 and the fourth from 1 to 2.
        const std::size_t badges = sent("ProfileService", "incrementBadge").size();
        start(smalla);
        finish(smalla, c.status, c.score);
        ASSERT_TRUE(smalla.settle([&] {
            return sent("ProfileService", "incrementBadge").size() == badges + (c.badge ? 1 : 0) &&
                   wheelState() == c.wheel;
        })) << what
            << ": " << wheelState();
        EXPECT_EQ(smalla.in([] { return mediator()->highScore()->myScore(); }), c.best) << what;
    }
    // The points-fail text names both amounts.
    smalla.in([] { mediator()->closeWheelOfFortune(); });
    // The last case of the table ended with a spin on offer, so a further game with 300 points is
    // needed to bring back the points-fail text.
    start(smalla);
    finish(smalla, 1, 300);
    ASSERT_TRUE(smalla.settle([] { return wheelState() == WheelOfFortunePanel::STATE_POINTS_FAIL; }));
    smalla.in([] {
        auto p = panel();
        EXPECT_EQ(p->redBubbles()[1]->text().str(), "You only have 300 Points; you need 500 Points to spin.");
    });
    // The activity went out once, for the one new best score.
    ASSERT_TRUE(smalla.settle([&] { return !activities().empty(); }));
    // Five games were played here, with 600, 300, -1, 500 and 300 points. Only the first beat the
    // best score, hence a single activity.
    EXPECT_EQ(activities(), Texts{std::string("postHighscoreActivity g1 ") + SmallWorld::kStartRoom});
}

TEST_F(SkillBasedGamesEndToEndTest, NoSpinsLeftOffersThePurchaseAndTooFewCoinsLeadToTheCoinPurchase) {
    // With no spins left, even 600 points, more than the 500 required, lead to the restricted
    // state instead of a spin. Both replies are in place before the game ends and the counter is
    // asked for.
    small.gamingService().setGamesLeft(SmallWorld::kUserId, 0);
    small.gamingService().setPurchase(0);
    WorldClient smalla(small, "smalla");
    open(smalla);
    smalla.in([] { features::enable(features::billing); });
    start(smalla);
    finish(smalla, 1, 600);
    ASSERT_TRUE(smalla.settle([] { return wheelState() == WheelOfFortunePanel::STATE_RESTRICED; })) << wheelState();
    // A purchase that grants nothing leaves the wheel restricted, its button usable again.
    smalla.in([] { panel()->buyButton()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("click"))); });
    // The request is awaited before the button, since a button that is still enabled from before
    // the click would satisfy the next wait at once.
    ASSERT_TRUE(smalla.settle([&] { return sent(GamingService::destination, "resetGamesPlayedCounter").size() == 1; }));
    ASSERT_TRUE(smalla.settle([] { return panel()->buyButton()->enabled(); }));
    EXPECT_EQ(wheelState(), WheelOfFortunePanel::STATE_RESTRICED);
    // Too few coins: still restricted, and the coin purchase opens.
    small.gamingService().setPurchase(0, true);
    smalla.in([] { panel()->buyButton()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("click"))); });
    ASSERT_TRUE(smalla.settle([] { return Contexts::available(contexts::Billing) != nullptr; }));
    EXPECT_EQ(wheelState(), WheelOfFortunePanel::STATE_RESTRICED);
    EXPECT_TRUE(smalla.in([] { return panel()->buyButton()->enabled(); }));
    // A purchase that grants spins opens the spin.
    small.gamingService().setPurchase(3);
    smalla.in([] { panel()->buyButton()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("click"))); });
    ASSERT_TRUE(smalla.settle([] { return wheelState() == WheelOfFortunePanel::STATE_SPIN_NOW; })) << wheelState();
    EXPECT_EQ(smalla.in([] { return panel()->gamesLeft(); }), 3u);
    // Three clicks made three requests, so none was swallowed by a button left disabled and none
    // was sent twice.
    EXPECT_EQ(sent(GamingService::destination, "resetGamesPlayedCounter").size(), 3u);
}

TEST_F(SkillBasedGamesEndToEndTest, ALateSpinReplyKeepsTheWheelTurningAndAfterTheCloseStillDeliversThePrize) {
    small.gamingService().setPrize({"DIMES_10000", 10000, prizeMessage()});
    // Holds back the answer until the release near the end, which makes it possible to look at the
    // wheel, and then close it, while the prize is still unknown.
    small.gamingService().holdSkill("amILucky");
    WorldClient smalla(small, "smalla");
    open(smalla);
    auto heard = std::make_shared<Texts>();
    smalla.in([&] { hear(kPrizeType, heard); });
    start(smalla);
    finish(smalla, 1, 600);
    ASSERT_TRUE(smalla.settle([] { return wheelState() == WheelOfFortunePanel::STATE_SPIN_NOW; }));
    smalla.in([] { panel()->startSpin(); });
    ASSERT_TRUE(smalla.settle([&] { return !world.calls(GamingService::destination, "amILucky").empty(); }));
    smalla.advance(3000);
    smalla.in([] {
        // The wheel needs the prize to know its target angle, so until the answer comes it must
        // keep turning without braking. The frame count proves that it really moved during the
        // advanced time and did not just stay marked as spinning.
        EXPECT_TRUE(panel()->spinning());
        EXPECT_FALSE(panel()->braking());
        EXPECT_GT(panel()->frameCounter(), 40);
    });
    // The wheel closes before the answer: the booked prize's message still arrives.
    smalla.in([] {
        panel()->dispatchEvent(std::make_shared<WheelOfFortuneEvent>(Text(WheelOfFortuneEvent::CLOSE_CLICKED)));
    });
    // Checked without a wait: the close event removes the wheel before dispatching returns. The
    // answer is released only afterwards, so the prize message has to get through without any
    // panel.
    EXPECT_EQ(wheelState(), "no wheel");
    world.release(GamingService::holdSkillKey("amILucky"));
    EXPECT_TRUE(smalla.settle([&] { return heard->size() == 1; }));
}

TEST_F(SkillBasedGamesEndToEndTest, AnotherFaultShowsTheInfoTextToDebugUsersAndClosesTheWheel) {
    grant({"SHOW_DEBUG_INFO"});
    // The fault hits the request for the spins left, which is made for a finished game with enough
    // points, so the wheel is already due when it arrives.
    small.gamingService().failSkill("getGamesPlayedCounter", "Server.Processing");
    WorldClient smalla(small, "smalla");
    open(smalla);
    smalla.in(
        [] { EXPECT_TRUE(testing::named<platform::UIComponent>(*mediator()->view(), "developerRow")->visible()); });
    start(smalla);
    finish(smalla, 1, 600);
    ASSERT_TRUE(
        smalla.settle([&] { return !world.calls(GamingService::destination, "getGamesPlayedCounter").empty(); }));
    // Having no wheel is also true before one opens, so this comes after the wait for the failing
    // request. Requiring the mediator as well shows that the games window survives and just the
    // wheel goes.
    EXPECT_TRUE(smalla.settle([] { return mediator() && !mediator()->wheelOfFortuneMediator(); }));
    ASSERT_TRUE(smalla.settle([] { return !errorTexts().empty(); }));
    const auto texts = smalla.in([] { return errorTexts(); });
    // Both parts must stand in the same text. Searching all the texts keeps the check independent
    // of other dialogs and of their order.
    const auto shown = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
        return contains(t, "Error while execute game service ") && contains(t, "Server.Processing");
    });
    EXPECT_NE(shown, texts.end()) << testing::join(texts);
}

TEST_F(SkillBasedGamesEndToEndTest, WithoutAPageAGameForAnotherContextCompletesItsTaskAndSucceedsWithStatus0) {
    small.taskService().setTasks(SmallWorld::kUserId, {{.id = 77, .trigger = "triggerPlayedSkillGame"}});
    WorldClient smalla(small, "smalla");
    ASSERT_TRUE(smalla.settle([&] { return smalla.roomStatus() == "roomEntered"; }));
    // The test does not use open(), which would make the page available and click the machine.
    // Here the game is started by a call from elsewhere, with the window never shown.
    smalla.page()->pageAvailable = false;
    auto results = std::make_shared<std::vector<Value>>();
    // Declared outside the lambda so that it lives until the answer has come, and after the client
    // so that it is destroyed before it.
    Subscription listening;
    smalla.in([&] {
        listening = Contexts::get(contexts::GuiManager)
                        ->facade()
                        ->addEventListener(Text("skillGameDone"), [results](platform::Event& e) {
                            if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e)) results->push_back(data->data);
                        });
        // The proxy is delivered through a callback, since nothing has opened the games context in
        // this test before. The call names the context and the event that receive the result; both
        // must match the listener registered above, or the answer goes unheard.
        Contexts::resolve({Text(SmallWorld::kSkillBasedGamesContext)}, [](const std::vector<Value>& proxies) {
            proxies.at(0).as<CallProxy>()->as<ISkillBasedGames>().startGameContextCallback(
                Text(SmallWorld::kSkillGame), contexts::GuiManager, Text("skillGameDone"),
                Text("triggerPlayedSkillGame"));
        });
    });
    ASSERT_TRUE(smalla.settle([&] { return !results->empty(); }));
    smalla.in([&] {
        auto data = results->front().as<Object>();
        ASSERT_TRUE(data);
        // Without a page no game can be played, yet the caller gets a success, with status 0 and
        // no data. Callers can tell this from a played game by the status, not by the success
        // flag.
        EXPECT_TRUE(data->get("success").asBool());
        EXPECT_EQ(platform::toInt32(data->get("status")), 0);
        EXPECT_TRUE(data->get("data").isNull());
        auto m = mediator();
        EXPECT_FALSE(m->hasWheelOfFortune());
        EXPECT_FALSE(m->wheelOfFortuneMediator());
        EXPECT_FALSE(m->view()->parent());
    });
    EXPECT_TRUE(smalla.settle(
        [&] { return small.taskService().completions(SmallWorld::kUserId) == std::vector<int32_t>{77}; }));
    // The page may have received other script calls, so an empty list is not demanded; the last
    // call just must not be a game start.
    EXPECT_TRUE(smalla.page()->calls.empty() ||
                smalla.page()->calls.back().function != SkillBasedGamesMediator::START_FUNCTION);
}

TEST_F(SkillBasedGamesEndToEndTest, AnAdminsModifiedStartOpensThePointsRowAndToWheelFinishesAboveTheRequirement) {
    grant({"ADMIN"});
    WorldClient smalla(small, "smalla");
    open(smalla);
    // Taken before the start so that the later comparison shows that the modified start opens the
    // points row without calling the page.
    const std::size_t pageCalls = smalla.page()->calls.size();
    smalla.in([] { mediator()->view()->startClicked(true, true, true); });
    smalla.in([&] {
        auto view = mediator()->view();
        EXPECT_TRUE(testing::named<platform::UIComponent>(*view, "fakeBox")->visible());
        EXPECT_EQ(smalla.page()->calls.size(), pageCalls);
        view->toWheel();
        EXPECT_FALSE(testing::named<platform::UIComponent>(*view, "fakeBox")->visible());
        // The shortcut finishes the game with one point more than required: 500 + 1 = 501. That is
        // enough for a spin, and the game counts for the badge like one reported by the page.
        EXPECT_EQ(mediator()->pointsGained(), 501);
    });
    EXPECT_TRUE(smalla.settle([] { return wheelState() == WheelOfFortunePanel::STATE_SPIN_NOW; })) << wheelState();
    EXPECT_TRUE(smalla.settle([&] { return sent("ProfileService", "incrementBadge").size() == 1; }));
}

TEST_F(SkillBasedGamesEndToEndTest, ClosingTheWindowDeletesTheContextAndWithdrawsThePagesCallback) {
    WorldClient smalla(small, "smalla");
    open(smalla);
    start(smalla);
    // Makes the final check meaningful: the callback is known to be registered while the game
    // runs, so its absence later must come from the close.
    EXPECT_TRUE(smalla.in([&] { return smalla.page()->hasCallback(SkillBasedGamesMediator::FINISHED_CALLBACK); }));
    smalla.in([] {
        mediator()->view()->dispatchEvent(std::make_shared<platform::CloseEvent>(Text(platform::CloseEvent::CLOSE)));
    });
    // The callback is looked at only after the context is gone. If it were still registered then,
    // the page could report a finish to a window that no longer exists.
    EXPECT_TRUE(smalla.settle([] { return !Contexts::available(SmallWorld::kSkillBasedGamesContext); }));
    EXPECT_FALSE(smalla.in([&] { return smalla.page()->hasCallback(SkillBasedGamesMediator::FINISHED_CALLBACK); }));
}

}  // namespace
}  // namespace kalvo::app
