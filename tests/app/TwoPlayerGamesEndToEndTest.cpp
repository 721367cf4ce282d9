// Two-player games between two whole clients in the small world, over the broker: an invitation
// from the profile left to run out, the offers an invited client refuses, rock-paper-scissors
// played by clicks to 3 : 1 (the posts, the task, the badges, the screen) and by the automatic
// moves, the ends of a session (a close during a round or after the end, the opponent in no
// room, a forged or false cancel), a penalty shoot-out drawn 1 : 1, four in a row, memory and the
// question game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/Avatars.gen.h"
#include "framework/games/controller/BaseGameMediator.h"
#include "framework/games/controller/GameController.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/GameWatcher.h"
#include "framework/games/view/GameOfferPopup.h"
#include "framework/games/view/GameStatusOverlayBase.h"
#include "framework/games/view/GamesSiegerPokal.h"
#include "module/flirtGame/FlirtGameMediator.h"
#include "module/flirtGame/FlirtGamePanel.h"
#include "module/flirtGame/FlirtGameParts.h"
#include "module/flirtGame/FlirtGameProxy.h"
#include "module/fourWins/FourWinsMediator.h"
#include "module/fourWins/FourWinsPanel.h"
#include "module/fourWins/FourWinsParts.h"
#include "module/fourWins/FourWinsProxy.h"
#include "module/memory/MemoryMediator.h"
#include "module/memory/MemoryPanel.h"
#include "module/memory/MemoryParts.h"
#include "module/memory/MemoryProxy.h"
#include "module/penaltyGame/PenaltyGameMediator.h"
#include "module/penaltyGame/PenaltyGameMove.h"
#include "module/penaltyGame/PenaltyGameParts.h"
#include "module/penaltyGame/PenaltyGameProxy.h"
#include "module/penaltyGame/PenaltyGameUI.h"
#include "module/profile2/view/ProfileDialogs.h"
#include "module/rockPaperScissors/HandAnimation.h"
#include "module/rockPaperScissors/MoveButton.h"
#include "module/rockPaperScissors/RPSClips.h"
#include "module/rockPaperScissors/RockPaperScissorsMediator.h"
#include "module/rockPaperScissors/RockPaperScissorsMove.h"
#include "module/rockPaperScissors/RockPaperScissorsPanel.h"
#include "module/rockPaperScissors/RockPaperScissorsProxy.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/RecordingNeighbours.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/UserTaskService.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::app {
namespace {

using rockPaperScissors::RockPaperScissorsMediator;
using testing::SmallWorld;
using testing::WorldReply;
using M = rockPaperScissors::RockPaperScissorsMove;
using W = GameWatcherEvent;

constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kSmalla = SmallWorld::kUserId;
constexpr int32_t kBobba = SmallWorld::kBobbaId;
constexpr int32_t kCetta = 1003;
constexpr int32_t kWonAGameTask = 77;

std::shared_ptr<GameController> controller() {
    auto context = Contexts::available(SmallWorld::kGameContext);
    auto facade = context ? context->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<GameController>(facade->retrieveMediator(Text(GameController::NAME)))
                  : nullptr;
}

void click(const std::shared_ptr<platform::DisplayObject>& target) {
    ASSERT_TRUE(target);
    target->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
}

// The first display object of type T below root (root included).
template <class T>
std::shared_ptr<T> findIn(const std::shared_ptr<platform::DisplayObject>& root) {
    if (auto hit = std::dynamic_pointer_cast<T>(root)) return hit;
    auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
    for (int i = 0; box && i < box->numChildren(); ++i)
        if (auto hit = findIn<T>(box->getChildAt(i))) return hit;
    return nullptr;
}

// The game the room shows over the own avatar: "title opponent", "-" for none.
std::string ownGameInfo(int32_t id) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + SmallWorld::kStartRoom);
    auto facade = room ? room->facade() : nullptr;
    auto model = facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
    auto own = model && model->avatarsById()
                   ? model->avatarsById()->get("Avatar" + std::to_string(id)).as<World2AvatarImpl>()
                   : nullptr;
    if (!own) return "no avatar";
    auto game = own->gameInfo();
    return game ? game->title().str() + " " + std::to_string(game->opponent()) : "-";
}

// Pixels of the colour rgb within the stage box of view.
int pixelsOf(const platform::BitmapData& shot, const platform::DisplayObject& view, uint32_t rgb) {
    const auto box = view.getBounds(nullptr);
    int n = 0;
    for (int y = std::max(0, int(box.y)); y < std::min(shot.height(), int(box.y + box.height)); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(shot.width(), int(box.x + box.width)); ++x)
            n += shot.getPixel(x, y) == (rgb & 0xFFFFFF);
    return n;
}

class TwoPlayerGamesEndToEndTest : public ::testing::Test {
protected:
    TwoPlayerGamesEndToEndTest() {
        small.signOnService().setReply(
            kBobToken, WorldReply::ok(testing::withMembers(testing::SignOnService::profile(kBobba, "Bobba"),
                                                           {{"age", Value(24)}})));
        small.profileService().setUser({.id = kSmalla, .name = "Smalla", .level = 7, .room = SmallWorld::kStartRoom});
        small.profileService().setUser({.id = kBobba, .name = "Bobba", .level = 5, .room = SmallWorld::kStartRoom});
        small.profileService().setUser({.id = kCetta, .name = "Cetta", .level = 3, .room = SmallWorld::kStartRoom});
        // Each won game completes a task of the player's.
        for (int32_t id : {kSmalla, kBobba})
            small.taskService().setTasks(id, {{.id = kWonAGameTask, .trigger = "triggerWonAGame", .repeats = 5}});
    }
    // Into the start room, with a recording sound-effect context.
    void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] {
            return client.roomStatus() == "roomEntered" && client.in([] { return controller() != nullptr; });
        })) << client.roomStatus();
        auto& log = &client == first_ ? smallaSounds : bobbaSounds;
        client.in([&] {
            KalvoFacade::getInstance().createContext(contexts::SoundEffect, Text(), {},
                                                     {std::make_shared<usertest::Sounds>(log)});
        });
    }
    void enterBoth(WorldClient& smalla, WorldClient& bobba) {
        first_ = &smalla;
        ASSERT_NO_FATAL_FAILURE(enter(smalla));
        ASSERT_NO_FATAL_FAILURE(enter(bobba));
        // Offers, answers and moves go over the user channels: both listen before anything is sent.
        ASSERT_TRUE(smalla.settleUserChannel(world, kSmalla));
        ASSERT_TRUE(bobba.settleUserChannel(world, kBobba));
    }
    // Moves the client's clock by exactly ms, running what falls due and what has arrived.
    static void step(WorldClient& client, int64_t ms) {
        client.settle([] { return false; }, 0, ms);
    }
    // Runs both clients side by side until pred holds, stepMs of clock time at a time.
    static bool both(WorldClient& a, WorldClient& b, const std::function<bool()>& pred, int64_t maxMs = 60000,
                     int64_t stepMs = 20) {
        for (int64_t t = 0; t <= maxMs; t += stepMs) {
            if (pred()) return true;
            step(a, stepMs);
            step(b, stepMs);
        }
        return pred();
    }
    static void idle(WorldClient& a, WorldClient& b, int64_t ms) {
        both(
            a, b, [] { return false; }, ms - 250, 250);
    }
    // The game window member of the client's current game, once its window is built.
    template <class Mediator = RockPaperScissorsMediator>
    static std::shared_ptr<Mediator> game(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<Mediator> {
            auto games = controller();
            auto context = games ? games->currentGameContext() : nullptr;
            auto mediator = context
                                ? std::dynamic_pointer_cast<Mediator>(context->retrieveMediator(Text(Mediator::NAME)))
                                : nullptr;
            return mediator && mediator->window() && mediator->gameContainer() ? mediator : nullptr;
        });
    }
    static Text state(WorldClient& client, const std::shared_ptr<GameWatcher>& watcher) {
        return client.in([&] { return watcher ? watcher->state() : Text(); });
    }
    // The text of the end notice or the headline of the result dialog in a game's window.
    static std::string shown(WorldClient& client, const std::shared_ptr<BaseGameMediator>& mediator, const char* name) {
        return client.in([&] {
            auto dialog = std::dynamic_pointer_cast<StandardDialog>(mediator->gameContainer()->getChildByName(name));
            auto text = !dialog                                  ? nullptr
                        : std::string_view(name) == "gameResult" ? dialog->headline()
                                                                 : dialog->copyText();
            return text ? text->resource.str() : std::string();
        });
    }
    // Smalla invites Bobba, Bobba clicks "accept" in the invitation window; both games run.
    template <class Mediator = RockPaperScissorsMediator>
    void startGame(WorldClient& smalla, WorldClient& bobba, const char* name, std::shared_ptr<Mediator>& mine,
                   std::shared_ptr<Mediator>& theirs) {
        auto offered = smalla.in([&] {
            return Contexts::get(SmallWorld::kGameContext)->as<IGameController>().offerGame(kBobba, Text(name));
        });
        ASSERT_TRUE(both(smalla, bobba, [&] { return bobba.in([] { return controller()->popUp() != nullptr; }); }))
            << "the offer ended as " << state(smalla, offered).str();
        bobba.in([] { click(controller()->popUp()->acceptButton()); });
        ASSERT_TRUE(both(smalla, bobba,
                         [&] {
                             mine = mine ? mine : game<Mediator>(smalla);
                             theirs = theirs ? theirs : game<Mediator>(bobba);
                             return mine && theirs;
                         }))
            << "the offer is " << state(smalla, offered).str();
        ASSERT_TRUE(both(smalla, bobba, [&] {
            return state(smalla, mine->gameWatcher()) == W::STATE_RUNNING &&
                   state(bobba, theirs->gameWatcher()) == W::STATE_RUNNING;
        }));
    }
    void startGame(WorldClient& smalla, WorldClient& bobba) {
        startGame(smalla, bobba, "RockPaperScissors", smallaGame, bobbaGame);
    }
    static void pick(WorldClient& client, const std::shared_ptr<RockPaperScissorsMediator>& mediator, uint32_t move) {
        client.in([&] {
            auto& panel = *mediator->panel();
            click(testing::named<rockPaperScissors::MoveButton>(panel, move == M::ROCK    ? "rock"
                                                                       : move == M::PAPER ? "paper"
                                                                                          : "scissor"));
        });
    }
    template <class Mediator>
    static uint32_t rounds(WorldClient& client, const std::shared_ptr<Mediator>& mediator) {
        return client.in([&] {
            auto p = mediator->proxy();
            return p ? p->won() + p->lost() + p->draw() : 0u;
        });
    }
    template <class Mediator>
    static bool choosing(WorldClient& client, const std::shared_ptr<Mediator>& mediator, uint32_t round) {
        return client.in([&] {
            auto p = mediator->proxy();
            return p && p->currentRound() == round && p->showPossibleMoves() && !p->hasSelection();
        });
    }
    // What a client sent to the other user's channel, of one session message kind or game
    // message sub-type.
    int sentTo(int32_t to, const std::string& kind) const {
        int n = 0;
        for (const auto& p : world.published())
            n += p.subtopic == "user." + std::to_string(to) && p.message.find(kind) != std::string::npos;
        return n;
    }
    int posts(int32_t id) {
        const auto calls = small.notificationService().calls(id);
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& l) {
            return l.rfind("postDualPlayerGameActivity", 0) == 0;
        }));
    }
    bool posted(int32_t id, const std::string& line) {
        const auto calls = small.notificationService().calls(id);
        return std::count(calls.begin(), calls.end(), line) == 1 && posts(id) == 1;
    }
    std::vector<std::vector<std::string>> badges() { return small.profileService().requests("incrementBadge"); }
    // Leaves the shared pointers to the game members in their own runtimes.
    void release(WorldClient& smalla, WorldClient& bobba) {
        smalla.in([&] { smallaGame.reset(); });
        bobba.in([&] { bobbaGame.reset(); });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    std::shared_ptr<RockPaperScissorsMediator> smallaGame;
    std::shared_ptr<RockPaperScissorsMediator> bobbaGame;
    std::vector<std::string> smallaSounds;
    std::vector<std::string> bobbaSounds;

private:
    WorldClient* first_ = nullptr;
};

// Smalla invites Bobba from his profile; his invitation window counts 10 down and closes by
// itself, and both sides end the session as timed out, with no game left on either avatar.
TEST_F(TwoPlayerGamesEndToEndTest, AnInvitationFromTheProfileLeftAloneTimesOutOnBothSides) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    smalla.in([] {
        Contexts::get(contexts::ActionUtil)
            ->as<IActionUtil>()
            .executeAction(Text("action://requestGame/RockPaperScissors/1002"));
    });
    std::shared_ptr<GameRequestModalDialog> request;
    ASSERT_TRUE(smalla.settle([&] { return (request = findIn<GameRequestModalDialog>(smalla.stage())) != nullptr; }));
    smalla.in([&] {
        EXPECT_EQ(request->gameId.str(), "RockPaperScissors");
        request->answer(GameRequestModalDialog::SEND);
    });
    auto mine = smalla.in([] { return controller()->currentGameWatcher(); });
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->opponent, kBobba);
    std::shared_ptr<GameOfferPopup> popUp;
    ASSERT_TRUE(
        both(smalla, bobba, [&] { return (popUp = bobba.in([] { return controller()->popUp(); })) != nullptr; }));
    auto theirs = bobba.in([] { return controller()->currentGameWatcher(); });
    EXPECT_EQ(bobba.in([&] { return popUp->timerTimeLeft(); }), 10);
    EXPECT_EQ(bobba.in([&] { return popUp->requesterId; }), kSmalla);
    EXPECT_TRUE(bobba.in([&] { return popUp->stage() != nullptr; })) << "the window is on Bobba's screen";
    std::vector<int32_t> seconds;
    while (bobba.in([] { return controller()->popUp() != nullptr; }) && seconds.size() < 12) {
        step(bobba, 1000);
        seconds.push_back(bobba.in([&] { return popUp->timerTimeLeft(); }));
    }
    EXPECT_EQ(seconds, (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(both(
        smalla, bobba, [&] { return bobba.in([&] { return popUp->stage() == nullptr; }); }, 2000))
        << "the window closed itself";
    EXPECT_EQ(state(bobba, theirs), W::STATE_TIMEOUT);
    ASSERT_TRUE(both(smalla, bobba, [&] { return state(smalla, mine) == W::STATE_TIMEOUT; }))
        << state(smalla, mine).str();
    EXPECT_EQ(sentTo(kSmalla, "GameCancel"), 1);
    EXPECT_EQ(smalla.in([] { return ownGameInfo(kSmalla); }), "-");
    EXPECT_EQ(bobba.in([] { return ownGameInfo(kBobba); }), "-");
    EXPECT_FALSE(smalla.in([] { return controller()->currentGameWatcher() != nullptr; }));
    EXPECT_FALSE(bobba.in([] { return controller()->currentGameWatcher() != nullptr; }));
    smalla.in([&] {
        mine.reset();
        request.reset();
    });
    bobba.in([&] {
        theirs.reset();
        popUp.reset();
    });
}

// The offers Bobba's client cannot take: a forged one, one with a bad id, then in the order of
// its checks, each answered with its reason, or (a blacklisted sender, an administrator) not at
// all, so that Smalla's offer ends after 15 s; none shows a window or touches Bobba's session.
TEST_F(TwoPlayerGamesEndToEndTest, RefusedOffersShowNothingAndEndTheInvitersOffer) {
    WorldClient smalla(small, "smalla");
    auto bobba = std::make_unique<WorldClient>(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, *bobba));
    std::vector<std::string> denied;
    auto listen = [&] {
        return bobba->in([&] {
            return controller()->facade()->addEventListener(Text(GameController::INVITATION_DENIED),
                                                            [&](Event&) { denied.push_back("denied"); });
        });
    };
    auto listening = listen();
    auto onBobba = [&](const std::function<void(GameController&)>& f) { bobba->in([&] { f(*controller()); }); };
    struct Case {
        const char* what;
        std::function<void()> before;
        const char* game;
        const char* expected;  // Smalla's end state
        std::function<void()> after;
    };
    // The server tells Bobba's client of his blacklist entry for Smalla, or of its removal.
    auto blacklist = [&](bool add) {
        auto message = std::make_shared<platform::AsyncMessage>();
        const std::string kind = add ? "BlackListEntryAddedMessage" : "BlackListEntryRemovedMessage";
        message->body = testing::typedObject("com.kalvo.domain." + kind, {{"profileId", Value(kSmalla)}});
        message->setHeader("KalvoType", Value(Text("com.kalvo.service.room.message." + kind)));
        world.push("userMessagingDestination", "user." + std::to_string(kBobba), Value(message));
        ASSERT_TRUE(both(smalla, *bobba, [&] {
            return bobba->in([&] {
                auto user = Contexts::get(contexts::User)->as<IUserHost>().authUser();
                auto list = user->profile()->blacklistedProfileIds();
                bool listed = false;
                for (const Value& v : list ? list->items() : ValueList())
                    listed = listed || platform::toInt32(v) == kSmalla;
                return listed == add;
            });
        }));
    };
    std::shared_ptr<GameWatcher> own;  // Bobba's own unanswered offer
    const Case cases[] = {
        {"busy with an own unanswered offer",
         [&] { bobba->in([&] { own = controller()->offerGame(kCetta, Text("RockPaperScissors")); }); },
         "RockPaperScissors", W::STATE_REJECTED_IN_GAME,
         [&] {
             EXPECT_EQ(bobba->in([&] { return controller()->currentGameWatcher(); }), own) << "still his offer";
             onBobba([](GameController& c) { c.cancel(); });
             bobba->in([&] { own.reset(); });
         }},
        {"paused", [&] { onBobba([](GameController& c) { c.disable(); }); }, "RockPaperScissors", W::STATE_DISABLED,
         [&] { onBobba([](GameController& c) { c.enable(); }); }},
        {"a game this client does not know", [] {}, "Chess", W::STATE_REJECTED_BLACKLIST, [] {}},
        {"a blacklisted sender", [&] { blacklist(true); }, "RockPaperScissors", W::STATE_TIMEOUT,
         [&] { blacklist(false); }},
        {"a runtime too old", [&] { onBobba([](GameController& c) { c.setRuntimeVersion(Text("WIN 8,0,0,1")); }); },
         "RockPaperScissors", W::STATE_INSUFFICIENT_VERSION,
         [&] { onBobba([](GameController& c) { c.setRuntimeVersion(Text("WIN 9,0,0,1")); }); }},
    };
    auto offer = [&](const char* game) {
        return smalla.in([&] { return controller()->offerGame(kBobba, Text(game)); });
    };
    // Offers in Smalla's name as a client published them: one stamped by Cetta is dropped without
    // an answer; one whose id cannot name a game context is refused as busy.
    auto pushOffer = [&](int32_t publisher, const char* offerId) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->body =
            testing::typedObject("com.kalvo.domain.GameOfferMessage", {{"senderId", Value(kSmalla)},
                                                                       {"game", Value(Text("RockPaperScissors"))},
                                                                       {"offerId", Value(Text(offerId))},
                                                                       {"minimumPlayerVersion", Value(9)},
                                                                       {"isDualPlayerNextGen", Value(false)}});
        message->setHeader("KalvoType", Value(Text(GameController::OFFER_TYPE)));
        message->setHeader(testing::TestWorld::senderHeader, Value(publisher));
        world.push("userMessagingDestination", "user." + std::to_string(kBobba), Value(message));
        idle(smalla, *bobba, 2000);
        EXPECT_FALSE(bobba->in([] { return controller()->currentGameWatcher() != nullptr; })) << offerId;
        EXPECT_FALSE(findIn<GameOfferPopup>(bobba->stage())) << offerId;
    };
    pushOffer(kCetta, "forged-by-cetta");
    EXPECT_EQ(sentTo(kSmalla, "GameCancel") + sentTo(kCetta, "GameCancel"), 0);
    pushOffer(kSmalla, "Game1::Room");
    // Bobba's refusal travels back through the world: wait for it, then count it.
    EXPECT_TRUE(both(smalla, *bobba, [&] { return sentTo(kSmalla, W::STATE_REJECTED_IN_GAME) > 0; }));
    EXPECT_EQ(sentTo(kSmalla, W::STATE_REJECTED_IN_GAME), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        denied.clear();
        auto mine = offer(c.game);
        if (std::string_view(c.expected) == W::STATE_TIMEOUT) {
            // No answer: the offer stays open on Smalla's side until her 15 s are up.
            idle(smalla, *bobba, 14000);
            EXPECT_TRUE(state(smalla, mine).isNull()) << "no answer: " << state(smalla, mine).str();
        }
        ASSERT_TRUE(both(
            smalla, *bobba, [&] { return !state(smalla, mine).isNull(); }, 20000));
        EXPECT_EQ(state(smalla, mine), c.expected);
        EXPECT_FALSE(bobba->in([] { return controller()->popUp() != nullptr; }));
        EXPECT_FALSE(findIn<GameOfferPopup>(bobba->stage()));
        EXPECT_EQ(!denied.empty(), std::string_view(c.expected) == W::STATE_DISABLED);
        c.after();
        smalla.in([&] { mine.reset(); });
        idle(smalla, *bobba, 500);
    }
    // An administrator takes no offers either.
    bobba->in([&] { listening.reset(); });
    auto admins = std::make_shared<platform::ArrayCollection>();
    admins->addItem(testing::typedObject("com.kalvo.domain.Privilege", {{"val", Value(Text("ADMIN_TOOL_ACCESS"))}}));
    small.signOnService().setReply(kBobToken,
                                   WorldReply::ok(testing::withMembers(
                                       testing::SignOnService::profile(kBobba, "Bobba"),
                                       {{"intrinsicPrivileges", Value(std::static_pointer_cast<Object>(admins))}})));
    bobba.reset();
    bobba = std::make_unique<WorldClient>(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enter(*bobba));
    const int cancels = sentTo(kSmalla, "GameCancel");
    auto mine = offer("RockPaperScissors");
    idle(smalla, *bobba, 5000);
    EXPECT_FALSE(bobba->in([] { return controller()->popUp() != nullptr; }));
    EXPECT_EQ(sentTo(kSmalla, "GameCancel"), cancels) << "no answer";
    smalla.in([&] { mine.reset(); });
}

// Four rounds by clicks, Smalla first, Bobba first, both at once: each side judges every round,
// Smalla wins 3 : 1 with the trophy and her task, each client posts its result once and counts
// the badge; the screen shows both hands and the stars; her close of the finished game sends
// nothing.
TEST_F(TwoPlayerGamesEndToEndTest, RockPaperScissorsByClicksToThreeWonRounds) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba));
    EXPECT_EQ(smalla.in([] { return ownGameInfo(kSmalla); }), "RockPaperScissors 1002");
    EXPECT_EQ(bobba.in([] { return ownGameInfo(kBobba); }), "RockPaperScissors 1001");
    enum First { SMALLA, BOBBA, AT_ONCE };
    const struct {
        uint32_t smalla, bobba;
        First first;
    } moves[] = {{M::ROCK, M::SCISSORS, SMALLA},
                 {M::ROCK, M::PAPER, BOBBA},
                 {M::PAPER, M::ROCK, AT_ONCE},
                 {M::SCISSORS, M::PAPER, BOBBA}};
    uint32_t round = 0;
    for (const auto& m : moves) {
        ++round;
        SCOPED_TRACE(round);
        ASSERT_TRUE(both(smalla, bobba,
                         [&] { return choosing(smalla, smallaGame, round) && choosing(bobba, bobbaGame, round); }));
        if (m.first == SMALLA) {
            pick(smalla, smallaGame, m.smalla);
            smalla.advance(100);
            pick(bobba, bobbaGame, m.bobba);
        } else if (m.first == BOBBA) {
            pick(bobba, bobbaGame, m.bobba);
            bobba.advance(100);
            pick(smalla, smallaGame, m.smalla);
        } else {
            pick(smalla, smallaGame, m.smalla);
            pick(bobba, bobbaGame, m.bobba);
        }
        ASSERT_TRUE(both(smalla, bobba,
                         [&] { return rounds(smalla, smallaGame) == round && rounds(bobba, bobbaGame) == round; }));
        // One result each way per round, whoever chose first.
        EXPECT_EQ(sentTo(kBobba, "playerResult"), static_cast<int>(round));
        EXPECT_EQ(sentTo(kSmalla, "playerResult"), static_cast<int>(round));
        if (round == 1) {
            // Smalla's screen while her won round is shown: both hands, and the stars.
            smalla.in([&] {
                auto& panel = *smallaGame->panel();
                ASSERT_TRUE(smallaGame->proxy()->showingResult());
                platform::BitmapData shot(smalla.stage()->stageWidth(), smalla.stage()->stageHeight(), false,
                                          0xFF000000);
                shot.draw(*smalla.stage());
                if (const char* dir = std::getenv("KALVO_TEST_SCREENSHOTS"))
                    platform::PngCodec::writeFile(shot, std::string(dir) + "/rock-paper-scissors-round.png");
                EXPECT_GT(pixelsOf(shot, *panel.myHand(), rockPaperScissors::RPSHandClip::SKIN), 500);
                EXPECT_GT(pixelsOf(shot, *panel.opponentHand(), rockPaperScissors::RPSHandClip::SKIN), 500);
                EXPECT_GT(pixelsOf(shot, *panel.cloudStarAnimation(), rockPaperScissors::RPSStars::COLOR), 200);
                EXPECT_EQ(pixelsOf(shot, *panel.cloudStarAnimation(), rockPaperScissors::RPSClouds::COLOR), 0);
            });
        }
    }
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return !shown(smalla, smallaGame, "gameResult").empty() && !shown(bobba, bobbaGame, "gameResult").empty();
    }));
    EXPECT_EQ(shown(smalla, smallaGame, "gameResult"), "game_wonGameHeader");
    EXPECT_EQ(shown(bobba, bobbaGame, "gameResult"), "game_lostGameHeader");
    auto trophy = [](WorldClient& client, const std::shared_ptr<RockPaperScissorsMediator>& g) {
        return client.in([&] {
            auto dialog = std::dynamic_pointer_cast<StandardDialog>(g->gameContainer()->getChildByName("gameResult"));
            return dialog && dialog->dialogImageSource().as<GamesSiegerPokal>() != nullptr;
        });
    };
    EXPECT_TRUE(trophy(smalla, smallaGame));
    EXPECT_FALSE(trophy(bobba, bobbaGame));
    smalla.in([&] {
        EXPECT_EQ(smallaGame->proxy()->won(), 3u);
        EXPECT_EQ(smallaGame->proxy()->lost(), 1u);
    });
    bobba.in([&] {
        EXPECT_EQ(bobbaGame->proxy()->won(), 1u);
        EXPECT_EQ(bobbaGame->proxy()->lost(), 3u);
    });
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return posted(kSmalla, "postDualPlayerGameActivity RockPaperScissors 1002 WIN") &&
               posted(kBobba, "postDualPlayerGameActivity RockPaperScissors 1001 LOSE") && badges().size() == 2 &&
               !small.taskService().completions(kSmalla).empty();
    }));
    EXPECT_EQ(badges(), (std::vector<std::vector<std::string>>{{"RockPaperScissor"}, {"RockPaperScissor"}}));
    EXPECT_EQ(small.taskService().completions(kSmalla), std::vector<int32_t>{kWonAGameTask});
    EXPECT_TRUE(small.taskService().completions(kBobba).empty());
    EXPECT_EQ(smallaSounds.back(), "playSound rockPaperScissors/wonGame.mp3");
    EXPECT_EQ(bobbaSounds.back(), "playSound rockPaperScissors/looseGame.mp3");
    EXPECT_EQ(std::count(smallaSounds.begin(), smallaSounds.end(), "playSound rockPaperScissors/chooseMove.mp3"), 4);
    EXPECT_EQ(state(smalla, smallaGame->gameWatcher()), W::STATE_FINISHED);
    EXPECT_EQ(state(bobba, bobbaGame->gameWatcher()), W::STATE_FINISHED);
    EXPECT_EQ(smalla.in([] { return ownGameInfo(kSmalla); }), "-");

    // The dialog's button closes Smalla's finished game: the window and its context go, and
    // nothing reaches Bobba, whose result stays on his screen.
    const std::string context = smalla.in([&] { return smallaGame->facade()->getContext().str(); });
    auto window = smalla.in([&] { return smallaGame->window(); });
    smalla.in([&] {
        auto dialog =
            std::dynamic_pointer_cast<StandardDialog>(smallaGame->gameContainer()->getChildByName("gameResult"));
        click(dialog->button());
    });
    ASSERT_TRUE(both(smalla, bobba, [&] { return !smalla.hasContext(context); }));
    idle(smalla, bobba, 2000);
    EXPECT_EQ(sentTo(kBobba, "GameCancel"), 0);
    EXPECT_EQ(sentTo(kSmalla, "GameCancel"), 0);
    EXPECT_FALSE(smalla.in([&] { return window->stage() != nullptr; }));
    EXPECT_EQ(shown(bobba, bobbaGame, "gameResult"), "game_lostGameHeader");
    EXPECT_EQ(posts(kSmalla), 1);
    smalla.in([&] { window.reset(); });
    release(smalla, bobba);
}

// Bobba never clicks: in every round his client chooses for him ten seconds in, without the
// sound of a chosen move, and both sides judge the same rounds to the end of the game.
TEST_F(TwoPlayerGamesEndToEndTest, AutomaticMovesPlayAGameToItsEnd) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba));
    auto over = [&] {
        return smalla.in([&] { return smallaGame->proxy()->won() == 3 || smallaGame->proxy()->lost() == 3; });
    };
    uint32_t round = 0;
    while (!over() && round < 20) {
        ++round;
        SCOPED_TRACE(round);
        ASSERT_TRUE(both(smalla, bobba,
                         [&] { return choosing(smalla, smallaGame, round) && choosing(bobba, bobbaGame, round); }));
        pick(smalla, smallaGame, M::PAPER);
        idle(smalla, bobba, 9500);
        // Nine ticks in, nothing chosen; the choice comes with the tenth.
        EXPECT_FALSE(bobba.in([&] { return bobbaGame->proxy()->hasSelection(); }));
        EXPECT_EQ(bobba.in([&] { return bobbaGame->proxy()->selfTimeLeft(); }), 1);
        ASSERT_TRUE(both(
            smalla, bobba, [&] { return bobba.in([&] { return bobbaGame->proxy()->hasSelection(); }); }, 2000, 10));
        EXPECT_EQ(bobba.in([&] { return bobbaGame->proxy()->selfTimeLeft(); }), 0);
        const Value chosen = bobba.in([&] { return bobbaGame->proxy()->currentSelection(); });
        EXPECT_TRUE(chosen.isNumber() && chosen.asNumber() >= M::ROCK && chosen.asNumber() <= M::SCISSORS);
        ASSERT_TRUE(both(smalla, bobba,
                         [&] { return rounds(smalla, smallaGame) == round && rounds(bobba, bobbaGame) == round; }));
        // The same round on both screens.
        const auto [won, lost, drawn] = smalla.in([&] {
            return std::tuple(smallaGame->proxy()->won(), smallaGame->proxy()->lost(), smallaGame->proxy()->draw());
        });
        bobba.in([&, won = won, lost = lost, drawn = drawn] {
            EXPECT_EQ(bobbaGame->proxy()->lost(), won);
            EXPECT_EQ(bobbaGame->proxy()->won(), lost);
            EXPECT_EQ(bobbaGame->proxy()->draw(), drawn);
        });
    }
    ASSERT_TRUE(over());
    const bool smallaWon = smalla.in([&] { return smallaGame->proxy()->won() == 3; });
    ASSERT_TRUE(both(smalla, bobba, [&] { return posts(kSmalla) == 1 && posts(kBobba) == 1; }));
    EXPECT_TRUE(posted(
        kSmalla, std::string("postDualPlayerGameActivity RockPaperScissors 1002 ") + (smallaWon ? "WIN" : "LOSE")));
    EXPECT_TRUE(posted(
        kBobba, std::string("postDualPlayerGameActivity RockPaperScissors 1001 ") + (smallaWon ? "LOSE" : "WIN")));
    EXPECT_EQ(std::count(bobbaSounds.begin(), bobbaSounds.end(), "playSound rockPaperScissors/chooseMove.mp3"), 0);
    EXPECT_EQ(std::count(smallaSounds.begin(), smallaSounds.end(), "playSound rockPaperScissors/chooseMove.mp3"),
              static_cast<long>(round));
    release(smalla, bobba);
}

// Smalla closes her window during the first round: Bobba's game ends as cancelled with the
// notice, and neither side posts or counts a badge.
TEST_F(TwoPlayerGamesEndToEndTest, AClosedWindowCancelsTheGameForTheOpponent) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba));
    auto bobbaWatcher = bobba.in([&] { return bobbaGame->gameWatcher(); });
    smalla.in([&] { smallaGame->panel()->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE))); });
    smalla.in([&] { smallaGame.reset(); });
    ASSERT_TRUE(both(smalla, bobba, [&] { return state(bobba, bobbaWatcher) == W::STATE_CANCELED; }));
    EXPECT_EQ(shown(bobba, bobbaGame, "gameNotice"), "game_opponentCanceledGame");
    EXPECT_EQ(bobba.in([] { return ownGameInfo(kBobba); }), "-");
    smalla.advance(5000);
    EXPECT_EQ(posts(kSmalla), 0);
    EXPECT_EQ(posts(kBobba), 0);
    EXPECT_TRUE(badges().empty());
    bobba.in([&] { bobbaWatcher.reset(); });
    release(smalla, bobba);
}

// Smalla's client learns that Bobba is in no room: her game ends with the notice, without a word
// to Bobba, a post or a badge.
TEST_F(TwoPlayerGamesEndToEndTest, AnOpponentInNoRoomEndsTheGameOnThisSideOnly) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba));
    auto mine = smalla.in([&] { return smallaGame->gameWatcher(); });
    small.profileService().setUser({.id = kBobba, .name = "Bobba", .level = 5, .room = ""});
    const int cancels = sentTo(kBobba, "GameCancel");
    smalla.in([] {
        auto ids = std::make_shared<Array>();
        ids->push(Value(kBobba));
        Contexts::get(contexts::ProfileManager)->as<IProfileHost>().invalidateOnlineStates(ids, false);
    });
    ASSERT_TRUE(both(smalla, bobba, [&] { return state(smalla, mine) == W::STATE_OPPONENTLEFT; }))
        << state(smalla, mine).str();
    EXPECT_EQ(shown(smalla, smallaGame, "gameNotice"), "game_opponentLeftRoom");
    EXPECT_EQ(smalla.in([] { return ownGameInfo(kSmalla); }), "-");
    idle(smalla, bobba, 2000);
    EXPECT_EQ(sentTo(kBobba, "GameCancel"), cancels) << "Bobba is told nothing";
    EXPECT_EQ(state(bobba, bobbaGame->gameWatcher()), W::STATE_RUNNING);
    EXPECT_EQ(posts(kSmalla), 0);
    EXPECT_TRUE(badges().empty());
    smalla.in([&] { mine.reset(); });
    release(smalla, bobba);
}

// Session messages pushed on Smalla's channel as a client published them: one from Cetta with
// the session's offer id changes nothing; Bobba's cancel naming the finished state ends the game
// as cancelled, without the badge.
TEST_F(TwoPlayerGamesEndToEndTest, ForgedAndFalseEndsOfTheSession) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba));
    auto watcher = smalla.in([&] { return smallaGame->gameWatcher(); });
    const Text offerId = watcher->offerId;
    auto push = [&](int32_t publisher, const char* kind, const char* reason) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text(GameController::GAME_TYPE)));
        message->setHeader("GameMessageType", Value(Text(kind)));
        message->setHeader("offerId", Value(offerId));
        if (reason) message->setHeader("reason", Value(Text(reason)));
        message->setHeader("gameMessageSubType", Value(Text("playerResult")));
        message->setHeader(testing::TestWorld::senderHeader, Value(publisher));
        world.push("userMessagingDestination", "user." + std::to_string(kSmalla), Value(message));
    };
    push(kCetta, "GameMessage", nullptr);
    push(kCetta, "GameCancel", W::STATE_CANCELED);
    smalla.advance(3000);
    EXPECT_EQ(state(smalla, watcher), W::STATE_RUNNING);
    push(kBobba, "GameCancel", W::STATE_FINISHED);
    ASSERT_TRUE(both(smalla, bobba, [&] { return state(smalla, watcher) != W::STATE_RUNNING; }));
    EXPECT_EQ(state(smalla, watcher), W::STATE_CANCELED);
    EXPECT_EQ(shown(smalla, smallaGame, "gameNotice"), "game_opponentCanceledGame");
    smalla.advance(2000);
    EXPECT_TRUE(badges().empty());
    smalla.in([&] { watcher.reset(); });
    release(smalla, bobba);
}

// Mid-game, Bobba's client ends the session with a reason that only refuses an offer. Smalla's
// window, modal with the room's objects hidden ("popupFocus"), shows the cancel notice; its
// button takes the window and its context away, and the room shows again.
TEST_F(TwoPlayerGamesEndToEndTest, AnOffersRefusalMidGameEndsItAsACancelWhoseNoticeClosesTheWindow) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    smalla.in([] { features::enable(features::popupFocus); });
    const auto objectsHidden = [&] {
        return smalla.in([] { return Mapping::getInstance().modalDialogRequestsObjectHide(); });
    };
    for (const char* reason : {W::STATE_REJECTED, W::STATE_DISABLED, W::STATE_REJECTED_IN_GAME,
                               W::STATE_REJECTED_BLACKLIST, W::STATE_INSUFFICIENT_VERSION}) {
        SCOPED_TRACE(reason);
        ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba));
        EXPECT_TRUE(objectsHidden()) << "the game window hides the room's objects";
        auto watcher = smalla.in([&] { return smallaGame->gameWatcher(); });
        auto window = smalla.in([&] { return smallaGame->window(); });
        const std::string context = smalla.in([&] { return smallaGame->facade()->getContext().str(); });
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text(GameController::GAME_TYPE)));
        message->setHeader("GameMessageType", Value(Text(GameController::GAME_CANCEL)));
        message->setHeader("offerId", Value(watcher->offerId));
        message->setHeader("reason", Value(Text(reason)));
        message->setHeader(testing::TestWorld::senderHeader, Value(kBobba));
        world.push("userMessagingDestination", "user." + std::to_string(kSmalla), Value(message));
        ASSERT_TRUE(both(smalla, bobba, [&] { return state(smalla, watcher) != W::STATE_RUNNING; }));
        EXPECT_EQ(state(smalla, watcher), W::STATE_CANCELED);
        EXPECT_EQ(shown(smalla, smallaGame, "gameNotice"), "game_opponentCanceledGame");
        EXPECT_TRUE(smalla.hasContext(context)) << "the window keeps its context until it closes";
        smalla.in([&] {
            auto notice =
                std::dynamic_pointer_cast<StandardDialog>(smallaGame->gameContainer()->getChildByName("gameNotice"));
            ASSERT_TRUE(notice);
            click(notice->button());
        });
        ASSERT_TRUE(both(smalla, bobba, [&] {
            return !smalla.hasContext(context) && smalla.in([&] { return window->stage() == nullptr; });
        }));
        EXPECT_FALSE(objectsHidden()) << "the room shows again";
        // Bobba closes his own window, which ends his side of the session.
        const std::string bobbasContext = bobba.in([&] { return bobbaGame->facade()->getContext().str(); });
        bobba.in(
            [&] { bobbaGame->panel()->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE))); });
        ASSERT_TRUE(both(smalla, bobba, [&] {
            return !bobba.hasContext(bobbasContext) &&
                   bobba.in([] { return controller()->currentGameWatcher() == nullptr; });
        }));
        smalla.in([&] {
            window.reset();
            watcher.reset();
        });
        release(smalla, bobba);
    }
    EXPECT_TRUE(badges().empty());
    EXPECT_EQ(posts(kSmalla), 0);
}

// The penalty shoot-out by clicks: Smalla shoots in rounds 1 and 3, Bobba in 2 and 4; both show
// the same shot, the counter runs from 10 in white to red, one goal each is a draw on both
// sides, posted once each, with the badge "Football" counted by both.
TEST_F(TwoPlayerGamesEndToEndTest, APenaltyShootOutOfOneGoalEachIsADrawOnBothSides) {
    using penaltyGame::MessageDisplayContainer;
    using penaltyGame::PenaltyGameMediator;
    using P = penaltyGame::PenaltyGameMove;
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    std::shared_ptr<PenaltyGameMediator> mine, theirs;
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba, "PenaltyGame", mine, theirs));
    auto pickIn = [](WorldClient& client, const std::shared_ptr<PenaltyGameMediator>& m, const char* move) {
        client.in([&] {
            auto& window = *m->window();
            auto row = P::isShot(move)
                           ? static_cast<penaltyGame::PenaltyButtonsRow*>(
                                 testing::named<penaltyGame::ShooterButtonsUI>(window, "shooterButtons").get())
                           : static_cast<penaltyGame::PenaltyButtonsRow*>(
                                 testing::named<penaltyGame::KeeperButtonsUI>(window, "keeperButtons").get());
            ASSERT_TRUE(row->visible());
            click(row->button(move));
        });
    };
    auto counter = [](WorldClient& client, const std::shared_ptr<PenaltyGameMediator>& m) {
        return client.in([&] {
            auto& panel = *testing::named<penaltyGame::MessageDisplayContainer>(*m->window(), "messagePanel");
            return std::pair(panel.timeLeft(), panel.timeLeftColor());
        });
    };
    const struct {
        const char *smalla, *bobba;
    } moves[] = {{P::SHOOT_LEFT, P::CATCH_MIDDLE},
                 {P::CATCH_MIDDLE, P::SHOOT_MIDDLE},
                 {P::SHOOT_RIGHT, P::CATCH_RIGHT},
                 {P::CATCH_MIDDLE, P::SHOOT_LEFT}};
    uint32_t round = 0;
    for (const auto& m : moves) {
        ++round;
        SCOPED_TRACE(round);
        if (round == 1) {
            // Her counter in her first round: white, then 3 in red. The two clients start their
            // first rounds at their own moments, and her buttons may show a few ticks after her
            // counter starts (the other client's answer crosses the network while the clocks run),
            // so the value it starts from is read in the mediator's own cases, not here.
            ASSERT_TRUE(both(smalla, bobba, [&] { return choosing(smalla, mine, round); }));
            const auto start = counter(smalla, mine);
            EXPECT_EQ(start.second, MessageDisplayContainer::WHITE);
            EXPECT_LE(start.first, 10);
            ASSERT_GT(start.first, 3);
            step(smalla, (start.first - 3) * 1000);
            EXPECT_EQ(counter(smalla, mine), std::pair(3, MessageDisplayContainer::RED));
            pickIn(smalla, mine, m.smalla);
        }
        ASSERT_TRUE(both(smalla, bobba, [&] {
            return (round == 1 || choosing(smalla, mine, round)) && choosing(bobba, theirs, round);
        }));
        EXPECT_EQ(smalla.in([&] { return mine->proxy()->userIsShooting(); }), round % 2 == 1);
        EXPECT_EQ(bobba.in([&] { return theirs->proxy()->userIsShooting(); }), round % 2 == 0);
        if (round != 1) pickIn(smalla, mine, m.smalla);
        pickIn(bobba, theirs, m.bobba);
        if (round == 1) {
            auto shot = [](WorldClient& client, const std::shared_ptr<PenaltyGameMediator>& g) {
                return client.in([&] {
                    auto clip = g->window()->shotAnimation();
                    return clip ? clip->name().str() : std::string();
                });
            };
            ASSERT_TRUE(
                both(smalla, bobba, [&] { return !shot(smalla, mine).empty() && !shot(bobba, theirs).empty(); }));
            EXPECT_EQ(shot(smalla, mine), "PenaltyGameShootLeftCatchMiddle");
            EXPECT_EQ(shot(bobba, theirs), "PenaltyGameShootLeftCatchMiddle");
        }
    }
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return !shown(smalla, mine, "gameResult").empty() && !shown(bobba, theirs, "gameResult").empty();
    }));
    EXPECT_EQ(shown(smalla, mine, "gameResult"), "game_drawGameHeader");
    EXPECT_EQ(shown(bobba, theirs, "gameResult"), "game_drawGameHeader");
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return posted(kSmalla, "postDualPlayerGameActivity PenaltyGame 1002 DRAW") &&
               posted(kBobba, "postDualPlayerGameActivity PenaltyGame 1001 DRAW") && badges().size() == 2;
    }));
    EXPECT_EQ(badges(), (std::vector<std::vector<std::string>>{{"Football"}, {"Football"}}));
    EXPECT_EQ(smallaSounds.back(), "playSound penalty/looseGame.mp3");
    EXPECT_EQ(bobbaSounds.back(), "playSound penalty/looseGame.mp3");
    EXPECT_TRUE(small.taskService().completions(kSmalla).empty()) << "a draw is no won game";
    smalla.in([&] { mine.reset(); });
    bobba.in([&] { theirs.reset(); });
}

// Bobba closes the shoot-out in its second round: Smalla sees the notice, and no "Football" is
// counted after a cancel.
TEST_F(TwoPlayerGamesEndToEndTest, ACancelledShootOutCountsNoBadge) {
    using penaltyGame::PenaltyGameMediator;
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    std::shared_ptr<PenaltyGameMediator> mine, theirs;
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba, "PenaltyGame", mine, theirs));
    // Round 1 runs out on both sides: the automatic moves play it.
    ASSERT_TRUE(both(smalla, bobba, [&] { return choosing(smalla, mine, 2) && choosing(bobba, theirs, 2); }));
    bobba.in([&] { theirs->window()->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE))); });
    ASSERT_TRUE(both(smalla, bobba, [&] { return state(smalla, mine->gameWatcher()) == W::STATE_CANCELED; }));
    EXPECT_EQ(shown(smalla, mine, "gameNotice"), "game_opponentCanceledGame");
    idle(smalla, bobba, 5000);
    EXPECT_TRUE(badges().empty());
    EXPECT_EQ(posts(kSmalla), 0);
    EXPECT_EQ(posts(kBobba), 0);
    smalla.in([&] { mine.reset(); });
    bobba.in([&] { theirs.reset(); });
}

// Four in a row: Smalla's draw of about 0.3 lets her begin in column 3; columns 0 1 0 1 0 1 0 by
// clicks on the column buttons win for her down column 0 on both boards, her screen showing both
// stone colours and the faded phantom; 3000 ms later her trophy and Bobba's loss; both post and
// count "4inaRow", only she completes her task.
TEST_F(TwoPlayerGamesEndToEndTest, FourInARowDownColumnZeroWinsForTheInviter) {
    using fourWins::CurrentPlayer;
    using fourWins::FourWinsMediator;
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    // Her draw of who begins is 0.3.
    smalla.in([] { FourWinsMediator::setBeginnerDraw([] { return 0.3; }); });
    std::shared_ptr<FourWinsMediator> mine, theirs;
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba, "FourWins", mine, theirs));
    auto announced = [](WorldClient& client, const std::shared_ptr<FourWinsMediator>& g) {
        return client.in([&] {
            auto overlay = std::dynamic_pointer_cast<BeginnerIsGameStatusOverlay>(
                g->gameContainer()->getChildByName("beginnerPanel"));
            return overlay ? overlay->resourceName().str() : std::string();
        });
    };
    ASSERT_TRUE(both(smalla, bobba, [&] { return !announced(bobba, theirs).empty(); }));
    EXPECT_EQ(announced(bobba, theirs), "game_opponentBegins");
    EXPECT_EQ(smalla.in([&] { return mine->proxy()->startingPlayer().str(); }), CurrentPlayer::SELF);
    EXPECT_EQ(smalla.in([&] { return mine->proxy()->phantomCell(); }), (fourWins::Cell{5, 3}));
    auto turn = [](WorldClient& client, const std::shared_ptr<FourWinsMediator>& g) {
        return client.in([&] { return g->proxy()->currentPlayer().str(); });
    };
    // The column button under the pointer, then its click.
    auto drop = [](WorldClient& client, const std::shared_ptr<FourWinsMediator>& g, int column) {
        client.in([&] {
            auto button = testing::named<platform::Canvas>(*g->panel(), "clickGrid/" + std::to_string(column));
            button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER)));
            click(button);
        });
    };
    const int columns[] = {0, 1, 0, 1, 0, 1, 0};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        SCOPED_TRACE(i + 1);
        auto& client = i % 2 == 0 ? smalla : bobba;
        auto& g = i % 2 == 0 ? mine : theirs;
        ASSERT_TRUE(both(smalla, bobba, [&] { return turn(client, g) == CurrentPlayer::SELF; }));
        if (i == 2) {
            // Smalla's screen in her second turn: her stone, Bobba's, and her phantom over hers.
            smalla.in([&] {
                platform::BitmapData shot(smalla.stage()->stageWidth(), smalla.stage()->stageHeight(), false,
                                          0xFF000000);
                shot.draw(*smalla.stage());
                if (const char* dir = std::getenv("KALVO_TEST_SCREENSHOTS"))
                    platform::PngCodec::writeFile(shot, std::string(dir) + "/four-in-a-row.png");
                auto& grid = *mine->panel()->fourWinGrid();
                using fourWins::FourWinsAssets;
                EXPECT_GT(pixelsOf(shot, *grid.getItemAtRowColunm(5, 0), FourWinsAssets::OWN_COLOR), 300);
                EXPECT_GT(pixelsOf(shot, *grid.getItemAtRowColunm(5, 1), FourWinsAssets::OPPONENT_COLOR), 300);
                EXPECT_EQ(mine->proxy()->phantomCell(), (fourWins::Cell{4, 0}));
                // The phantom's grey at 0.6 over the cell's black.
                const uint32_t phantom = 0x010101 * static_cast<uint32_t>(0xB0 * FourWinsAssets::PHANTOM_ALPHA + 0.5);
                int faded = 0;
                for (uint32_t shade : {phantom - 0x010101, phantom, phantom + 0x010101})
                    faded += pixelsOf(shot, *grid.getItemAtRowColunm(4, 0), shade);
                EXPECT_GT(faded, 300);
                EXPECT_EQ(pixelsOf(shot, *grid.getItemAtRowColunm(4, 0), FourWinsAssets::PHANTOM_COLOR), 0);
            });
        }
        drop(client, g, columns[i]);
    }
    auto result = [](WorldClient& client, const std::shared_ptr<FourWinsMediator>& g) {
        return client.in([&] { return g->gameResult().str(); });
    };
    // Her clock when her result came, and whether her dialog waited then (his result travels in
    // real time while her clock runs on, so the dialog is looked at when her result comes).
    int32_t herEnd = -1;
    bool dialogWaited = false;
    ASSERT_TRUE(both(smalla, bobba, [&] {
        if (herEnd < 0 && !result(smalla, mine).empty()) {
            herEnd = smalla.in([&] { return smalla.loop().getTimer(); });
            dialogWaited = shown(smalla, mine, "gameResult").empty();
        }
        return herEnd >= 0 && !result(bobba, theirs).empty();
    }));
    EXPECT_TRUE(dialogWaited) << "the result waits 3000 ms";
    EXPECT_EQ(result(smalla, mine), "wonGame");
    EXPECT_EQ(result(bobba, theirs), "lostGame");
    smalla.in([&] {
        std::vector<int32_t> distances;
        for (const auto& item : mine->winningRow()) distances.push_back(item->fieldStatus()->distance());
        EXPECT_EQ(distances, (std::vector<int32_t>{0, 1, 2, 3}));
        EXPECT_EQ(mine->proxy()->at(2, 0)->data(), fourWins::FieldStatus::OWN_STONE);
    });
    EXPECT_EQ(bobba.in([&] { return theirs->proxy()->at(2, 0)->data(); }), fourWins::FieldStatus::OPPONENT_STONE);
    int32_t herDialog = -1;
    ASSERT_TRUE(both(smalla, bobba, [&] {
        if (herDialog < 0 && !shown(smalla, mine, "gameResult").empty())
            herDialog = smalla.in([&] { return smalla.loop().getTimer(); });
        return herDialog >= 0 && !shown(bobba, theirs, "gameResult").empty();
    }));
    EXPECT_GE(herDialog - herEnd, FourWinsMediator::RESULT_DELAY_MS - 20);
    EXPECT_EQ(shown(smalla, mine, "gameResult"), "game_wonGameHeader");
    EXPECT_EQ(shown(bobba, theirs, "gameResult"), "game_lostGameHeader");
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return posted(kSmalla, "postDualPlayerGameActivity FourWins 1002 WIN") &&
               posted(kBobba, "postDualPlayerGameActivity FourWins 1001 LOSE") && badges().size() == 2 &&
               !small.taskService().completions(kSmalla).empty();
    }));
    EXPECT_EQ(badges(), (std::vector<std::vector<std::string>>{{"4inaRow"}, {"4inaRow"}}));
    EXPECT_EQ(small.taskService().completions(kSmalla), std::vector<int32_t>{kWonAGameTask});
    EXPECT_TRUE(small.taskService().completions(kBobba).empty());
    smalla.in([&] { mine.reset(); });
    bobba.in([&] { theirs.reset(); });
}

// Four in a row: Smalla does not move in her turn; after 40 ticks of 500 ms her stone drops by
// itself into column 3 with the notice for 2000 ms, and the move goes to Bobba, whose board shows it
// as hers in the same cell.
TEST_F(TwoPlayerGamesEndToEndTest, FourInARowOwnTimeRunsOutIntoColumnThree) {
    using fourWins::CurrentPlayer;
    using fourWins::FourWinsMediator;
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    // Her draw of who begins is below a half: she begins.
    smalla.in([] { FourWinsMediator::setBeginnerDraw([] { return 0.3; }); });
    std::shared_ptr<FourWinsMediator> mine, theirs;
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba, "FourWins", mine, theirs));
    auto turn = [](WorldClient& client, const std::shared_ptr<FourWinsMediator>& g) {
        return client.in([&] { return g->proxy()->currentPlayer().str(); });
    };
    EXPECT_EQ(smalla.in([&] { return mine->proxy()->startingPlayer().str(); }), CurrentPlayer::SELF);
    ASSERT_TRUE(both(smalla, bobba, [&] { return turn(smalla, mine) == CurrentPlayer::SELF; }));
    auto timer = smalla.in([&] { return mine->gameTimer(); });
    EXPECT_EQ(smalla.in([&] { return timer->repeatCount(); }), FourWinsMediator::TICKS);
    EXPECT_DOUBLE_EQ(smalla.in([&] { return timer->delay(); }), FourWinsMediator::OWN_TICK_MS);
    // One tick before the end nothing has moved.
    step(smalla, static_cast<int64_t>((39 - smalla.in([&] { return timer->currentCount(); })) * 500));
    EXPECT_EQ(turn(smalla, mine), CurrentPlayer::SELF);
    EXPECT_FALSE(smalla.in([&] { return mine->errorPanel() != nullptr; }));
    step(smalla, 500);
    EXPECT_EQ(turn(smalla, mine), CurrentPlayer::PENDING);
    EXPECT_TRUE(smalla.in([&] { return mine->errorPanel() != nullptr; })) << "the automatic move's notice";
    step(smalla, FourWinsMediator::NOTICE_MS);
    EXPECT_FALSE(smalla.in([&] { return mine->errorPanel() != nullptr; })) << "gone after 2000 ms";
    // The automatic move goes to Bobba's channel, as a clicked one would, and lands in (5, 3) on both
    // boards: hers on her board, the opponent's on his.
    ASSERT_TRUE(both(smalla, bobba, [&] { return sentTo(kBobba, "playerMove") == 1; }));
    auto at53 = [](WorldClient& client, const std::shared_ptr<FourWinsMediator>& g) {
        return client.in([&] { return g->proxy()->at(5, 3)->data(); });
    };
    ASSERT_TRUE(both(smalla, bobba,
                     [&] {
                         return at53(smalla, mine) != fourWins::FieldStatus::EMPTY &&
                                at53(bobba, theirs) != fourWins::FieldStatus::EMPTY;
                     }))
        << at53(smalla, mine) << " " << at53(bobba, theirs);
    EXPECT_EQ(at53(smalla, mine), fourWins::FieldStatus::OWN_STONE);
    EXPECT_EQ(at53(bobba, theirs), fourWins::FieldStatus::OPPONENT_STONE);
    EXPECT_EQ(turn(bobba, theirs), CurrentPlayer::SELF) << "then it is his turn";
    smalla.in([&] {
        timer.reset();
        mine.reset();
    });
    bobba.in([&] { theirs.reset(); });
}

// Memory: Bobba, invited, deals and moves first. His pair (1, 12) scores 1 : 0 on both screens
// and keeps his move; his miss passes it; Smalla lets her 7 s run out and her two automatic picks
// reach his board as ordinary ones; from then on she misses and he finds every pair: 11 pairs end
// in his win and her loss, each posted once, his task, and "Memory" counted by both.
TEST_F(TwoPlayerGamesEndToEndTest, MemoryEndsInTheDealersWinAfterPairsMissesAndATimeOut) {
    using memory::CardInfo;
    using memory::MemoryMediator;
    using P = memory::CurrentPlayer;
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    std::shared_ptr<MemoryMediator> mine, theirs;
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba, "Memory", mine, theirs));
    auto view = [](WorldClient& client, const std::shared_ptr<MemoryMediator>& g) {
        return client.in([&] {
            auto& m = *g->proxy();
            return m.currentPlayer().str() + " " + std::to_string(m.ownScore()) + ":" +
                   std::to_string(m.opponentScore()) + " " +
                   (m.statusTextResource().isNull() ? std::string("-") : m.statusTextResource().str());
        });
    };
    // The mover's turn has begun on its side: its timer runs, nothing of the last turn shows and
    // the board takes clicks.
    auto moving = [](WorldClient& client, const std::shared_ptr<MemoryMediator>& g) {
        return client.in([&] {
            const auto& cards = testing::named<memory::MemoryTile>(*g->panel(), "memoryTile")->cards();
            return g->proxy()->currentPlayer().view() == P::SELF && g->chosenCards().empty() &&
                   !g->waitTillAnimationEnd() && g->gameTimer() && g->gameTimer()->running() &&
                   std::any_of(cards.begin(), cards.end(), [](const auto& c) { return c->takesClicks(); });
        });
    };
    auto clickCard = [](WorldClient& client, const std::shared_ptr<MemoryMediator>& g, int32_t id) {
        client.in([&] {
            for (const auto& card : testing::named<memory::MemoryTile>(*g->panel(), "memoryTile")->cards())
                if (card->cardInfo()->cardId() == id) click(card);
        });
    };
    auto deckOf = [](WorldClient& client, const std::shared_ptr<MemoryMediator>& g) {
        return client.in([&] {
            std::vector<int32_t> ids;
            for (const auto& c : g->proxy()->cardDeck()) ids.push_back(c->cardId());
            return ids;
        });
    };
    ASSERT_TRUE(both(smalla, bobba, [&] { return deckOf(smalla, mine).size() == 22; }));
    EXPECT_EQ(deckOf(smalla, mine), deckOf(bobba, theirs)) << "both show the dealer's order";
    ASSERT_TRUE(both(smalla, bobba, [&] { return moving(bobba, theirs); }));
    ASSERT_TRUE(both(smalla, bobba, [&] { return view(smalla, mine) == "opponentsMove 0:0 message2"; }));
    // The board makes its cards a little after the deck has come.
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return smalla.in(
            [&] { return testing::named<memory::MemoryTile>(*mine->panel(), "memoryTile")->cards().size() == 22; });
    }));
    // Her screen: every card shows its back in its cell, 8, 8, then 3, two empty cells, 3.
    smalla.in([&] {
        platform::BitmapData shot(smalla.stage()->stageWidth(), smalla.stage()->stageHeight(), false, 0xFF000000);
        shot.draw(*smalla.stage());
        if (const char* dir = std::getenv("KALVO_TEST_SCREENSHOTS"))
            platform::PngCodec::writeFile(shot, std::string(dir) + "/memory.png");
        const uint32_t back = memory::AssetsClass::BACK_COLOR & 0xFFFFFF;
        const auto& cards = testing::named<memory::MemoryTile>(*mine->panel(), "memoryTile")->cards();
        ASSERT_EQ(cards.size(), 22u);
        for (const auto& card : cards) EXPECT_GT(pixelsOf(shot, *card, back), 1000) << card->name().str();
        EXPECT_DOUBLE_EQ(cards[8]->y() - cards[0]->y(), 77);
        EXPECT_DOUBLE_EQ(cards[16]->y() - cards[8]->y(), 77);
        EXPECT_DOUBLE_EQ(cards[19]->y(), cards[16]->y());
        const auto left = cards[18]->getBounds(nullptr), right = cards[19]->getBounds(nullptr);
        int inGaps = 0;
        for (int y = int(left.y); y < int(left.y + left.height); ++y)
            for (int x = int(left.x + left.width) + 1; x < int(right.x) - 1; ++x) inGaps += shot.getPixel(x, y) == back;
        EXPECT_EQ(inGaps, 0) << "the two cells before the twentieth card stay empty";
        EXPECT_DOUBLE_EQ(cards[19]->x() - cards[18]->x(), 3 * 57.0);
    });
    clickCard(bobba, theirs, 1);
    clickCard(bobba, theirs, 12);
    // Each side's view of the turn's result, seen while it shows.
    auto seeBoth = [&](const std::string& hers, const std::string& his) {
        bool herSeen = false, hisSeen = false;
        return both(smalla, bobba, [&] {
            herSeen = herSeen || view(smalla, mine) == hers;
            hisSeen = hisSeen || view(bobba, theirs) == his;
            return herSeen && hisSeen;
        });
    };
    ASSERT_TRUE(seeBoth("pendingOpponent 0:1 message7", "pendingSelf 1:0 message4"));
    ASSERT_TRUE(both(smalla, bobba, [&] { return moving(bobba, theirs); })) << "a pair keeps the move";
    clickCard(bobba, theirs, 2);
    clickCard(bobba, theirs, 4);
    ASSERT_TRUE(seeBoth("pendingOpponent 0:1 message8", "pendingSelf 1:0 message5"));
    ASSERT_TRUE(both(smalla, bobba, [&] { return moving(smalla, mine); })) << "a miss passes the move";
    // Her time runs out: two automatic picks, seen by him as two picks.
    ASSERT_TRUE(both(smalla, bobba, [&] { return smalla.in([&] { return mine->chosenCards().size() == 2; }); }));
    EXPECT_EQ(smalla.in([&] { return mine->proxy()->statusTextResource().str(); }), "message3");
    const auto autoPicks = smalla.in([&] {
        return std::vector<int32_t>{mine->chosenCards()[0]->cardId(), mine->chosenCards()[1]->cardId()};
    });
    EXPECT_NE(autoPicks[0], autoPicks[1]);
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return bobba.in([&] {
            auto& m = *theirs->proxy();
            return m.getCardInfo(autoPicks[0])->cardState() == CardInfo::CARD_STATE_CHOOSEN &&
                   m.getCardInfo(autoPicks[1])->cardState() == CardInfo::CARD_STATE_CHOOSEN;
        });
    }));
    // On: she misses on purpose, he takes the lowest pair on the table.
    auto table = [](WorldClient& client, const std::shared_ptr<MemoryMediator>& g) {
        return client.in([&] {
            std::vector<int32_t> ids;
            for (const auto& c : g->proxy()->cardDeckAvailableOnly()) ids.push_back(c->cardId());
            std::sort(ids.begin(), ids.end());
            return ids;
        });
    };
    auto ended = [&] {
        return smalla.in([&] { return !mine->gameResult().isNull(); }) &&
               bobba.in([&] { return !theirs->gameResult().isNull(); });
    };
    for (int turn = 0; turn < 30 && !ended(); ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(both(smalla, bobba, [&] { return ended() || moving(smalla, mine) || moving(bobba, theirs); }));
        if (ended()) break;
        const bool hers = moving(smalla, mine);
        auto& client = hers ? smalla : bobba;
        auto& g = hers ? mine : theirs;
        const auto ids = table(client, g);
        ASSERT_GE(ids.size(), 2u);
        if (hers) {
            // Two cards that are no pair, when there are any.
            int32_t second = ids[1];
            for (int32_t id : ids)
                if (id != ids[0] && !CardInfo::isPair(ids[0], id)) second = id;
            clickCard(client, g, ids[0]);
            clickCard(client, g, second);
        } else {
            clickCard(client, g, ids[0]);
            clickCard(client, g, ids[0] + 11);
        }
    }
    ASSERT_TRUE(both(smalla, bobba, ended));
    EXPECT_EQ(smalla.in([&] { return mine->gameResult().str(); }), "lostGame");
    EXPECT_EQ(bobba.in([&] { return theirs->gameResult().str(); }), "wonGame");
    const auto scores =
        bobba.in([&] { return std::pair(theirs->proxy()->ownScore(), theirs->proxy()->opponentScore()); });
    EXPECT_EQ(scores.first + scores.second, 11);
    EXPECT_EQ(smalla.in([&] { return std::pair(mine->proxy()->opponentScore(), mine->proxy()->ownScore()); }), scores);
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return posted(kSmalla, "postDualPlayerGameActivity Memory 1002 LOSE") &&
               posted(kBobba, "postDualPlayerGameActivity Memory 1001 WIN") && badges().size() == 2 &&
               !small.taskService().completions(kBobba).empty();
    }));
    EXPECT_EQ(badges(), (std::vector<std::vector<std::string>>{{"Memory"}, {"Memory"}}));
    EXPECT_TRUE(small.taskService().completions(kSmalla).empty());
    // Her result overlay drops in with the lost picture and text.
    idle(smalla, bobba, 1500);
    smalla.in([&] {
        ASSERT_TRUE(mine->resultOverlay());
        EXPECT_FALSE(mine->resultOverlay()->hasWonGame());
        EXPECT_DOUBLE_EQ(testing::named<platform::Canvas>(*mine->resultOverlay(), "pictureBox")->y(),
                         memory::WonLostOverlay::END_Y);
        EXPECT_EQ(mine->resultOverlay()->resultText()->text().str(), "You did not win! Sorry!");
    });
    smalla.in([&] { mine.reset(); });
    bobba.in([&] { theirs.reset(); });
}

// The question game: after the 5 s start both see the inviter's question; both pick 2 at once,
// each commits once, and it is a match; four matches give the kiss at (15, 45) on both, then the
// end button, the finish and "FlirtGame" counted by both, without a post or a task.
TEST_F(TwoPlayerGamesEndToEndTest, FourMatchesInTheQuestionGameEndInAKissOnBothSides) {
    using flirtGame::FlirtGameMediator;
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    std::shared_ptr<FlirtGameMediator> mine, theirs;
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba, "FlirtGame", mine, theirs));
    auto asking = [](WorldClient& client, const std::shared_ptr<FlirtGameMediator>& g, uint32_t round) {
        return client.in([&] {
            auto& m = *g->proxy();
            return m.currentRound() == round && m.currentSelection() == -1 && !g->inGameResult() &&
                   g->panel()->lastResult().isNull();
        });
    };
    auto shownQuestion = [](WorldClient& client, const std::shared_ptr<FlirtGameMediator>& g) {
        return client.in([&] {
            auto& p = *g->panel();
            return (p.canvas1Question().empty() ? p.canvas2Question() : p.canvas1Question()).str();
        });
    };
    auto pickIn = [](WorldClient& client, const std::shared_ptr<FlirtGameMediator>& g, int32_t answer) {
        client.in([&] {
            auto& p = *g->panel();
            auto canvas = p.canvas1Question().empty() ? p.questionCanvas2() : p.questionCanvas1();
            click(canvas->button(answer));
        });
    };
    auto result = [](WorldClient& client, const std::shared_ptr<FlirtGameMediator>& g) {
        return client.in(
            [&] { return g->panel()->lastResult().isNull() ? std::string() : g->panel()->lastResult().str(); });
    };
    for (uint32_t round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(both(smalla, bobba, [&] { return asking(smalla, mine, round) && asking(bobba, theirs, round); }));
        EXPECT_EQ(shownQuestion(smalla, mine), shownQuestion(bobba, theirs));
        pickIn(smalla, mine, 2);
        pickIn(bobba, theirs, 2);
        auto where = [&](WorldClient& client, const std::shared_ptr<FlirtGameMediator>& g) {
            return client.in([&] {
                auto& m = *g->proxy();
                return std::to_string(m.currentRound()) + "/" + std::to_string(m.currentSelection()) + "/" +
                       std::to_string(m.opponentReady()) + "/" + std::to_string(g->inGameResult()) + "/" +
                       std::to_string(g->gameWatcher()->queuedMessages());
            });
        };
        // Each side's result, seen on its own: the messages take real time while the clocks go on, so
        // one side may already be in the next question when the other shows its result (and the
        // invited side, whose next question came during its reveal, goes on from its result at once).
        auto revealed = [&](WorldClient& client, const std::shared_ptr<FlirtGameMediator>& g) {
            return !result(client, g).empty() || client.in([&] { return g->proxy()->currentRound() > round; });
        };
        bool herResult = false, hisResult = false;
        ASSERT_TRUE(both(smalla, bobba,
                         [&] {
                             herResult = herResult || revealed(smalla, mine);
                             hisResult = hisResult || revealed(bobba, theirs);
                             return herResult && hisResult;
                         }))
            << where(smalla, mine) << " " << where(bobba, theirs) << " " << sentTo(kBobba, "playerReady") << " "
            << sentTo(kSmalla, "playerReady") << " " << sentTo(kBobba, "playerResult") << " "
            << sentTo(kSmalla, "playerResult");
        // A match counts on both sides ("matching" shows with it).
        EXPECT_EQ(smalla.in([&] { return mine->proxy()->matches(); }), round);
        EXPECT_EQ(bobba.in([&] { return theirs->proxy()->matches(); }), round);
        if (round == 1) {
            EXPECT_EQ(sentTo(kBobba, "playerResult"), 1) << "one commit each";
            EXPECT_EQ(sentTo(kSmalla, "playerResult"), 1);
        }
    }
    auto kissing = [](WorldClient& client, const std::shared_ptr<FlirtGameMediator>& g) {
        return client.in([&] {
            auto kiss = g->kissAnimation();
            return kiss && kiss->parent() && kiss->x() == 15 && kiss->y() == 45 && g->panel()->isKissing();
        });
    };
    // Each side's kiss, seen while it plays.
    bool herKiss = false, hisKiss = false;
    ASSERT_TRUE(both(smalla, bobba, [&] {
        herKiss = herKiss || kissing(smalla, mine);
        hisKiss = hisKiss || kissing(bobba, theirs);
        return herKiss && hisKiss;
    }));
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return smalla.in([&] { return mine->gameEndButton() != nullptr; }) &&
               bobba.in([&] { return theirs->gameEndButton() != nullptr; }) && badges().size() == 2;
    }));
    EXPECT_EQ(state(smalla, mine->gameWatcher()), W::STATE_FINISHED);
    EXPECT_EQ(state(bobba, theirs->gameWatcher()), W::STATE_FINISHED);
    EXPECT_EQ(badges(), (std::vector<std::vector<std::string>>{{"FlirtGame"}, {"FlirtGame"}}));
    EXPECT_EQ(smalla.in([&] { return mine->proxy()->matches(); }), 4u);
    idle(smalla, bobba, 2000);
    EXPECT_EQ(posts(kSmalla), 0);
    EXPECT_EQ(posts(kBobba), 0);
    EXPECT_TRUE(small.taskService().completions(kSmalla).empty());
    EXPECT_TRUE(small.taskService().completions(kBobba).empty());
    smalla.in([&] { mine.reset(); });
    bobba.in([&] { theirs.reset(); });
}

// Bobba leaves the first question unanswered for 30 s: his side times out and says so, and
// Smalla's says that he did.
TEST_F(TwoPlayerGamesEndToEndTest, ASilentPlayerTimesOutTheQuestionGame) {
    using flirtGame::FlirtGameMediator;
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enterBoth(smalla, bobba));
    std::shared_ptr<FlirtGameMediator> mine, theirs;
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba, "FlirtGame", mine, theirs));
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return smalla.in([&] { return mine->proxy()->currentRound() == 1; }) &&
               bobba.in([&] { return theirs->proxy()->currentRound() == 1; });
    }));
    smalla.in([&] {
        auto& p = *mine->panel();
        click((p.canvas1Question().empty() ? p.questionCanvas2() : p.questionCanvas1())->button(1));
    });
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return shown(bobba, theirs, "gameNotice") == "game_selfTimedOut" &&
               shown(smalla, mine, "gameNotice") == "game_opponentTimedOut";
    }));
    EXPECT_TRUE(badges().empty());
    smalla.in([&] { mine.reset(); });
    bobba.in([&] { theirs.reset(); });
}

}  // namespace
}  // namespace kalvo::app
