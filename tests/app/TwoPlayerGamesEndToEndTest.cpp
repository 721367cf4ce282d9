// Two-player games between two whole clients in the small world, over the broker: an offer
// accepted in the invitation window, a game of rock-paper-scissors played by clicks to 3 : 1
// with the posts and the badges on both sides, a close during a round, and a penalty shoot-out
// drawn 1 : 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "module/games/GameController.h"
#include "module/games/GameOfferPopup.h"
#include "module/games/GameWatcher.h"
#include "module/games/GameWatcherEvent.h"
#include "module/penaltyGame/PenaltyGameMediator.h"
#include "module/penaltyGame/PenaltyGameMove.h"
#include "module/penaltyGame/PenaltyGameParts.h"
#include "module/penaltyGame/PenaltyGameProxy.h"
#include "module/penaltyGame/PenaltyGameUI.h"
#include "module/rockPaperScissors/MoveButton.h"
#include "module/rockPaperScissors/RockPaperScissorsMediator.h"
#include "module/rockPaperScissors/RockPaperScissorsMove.h"
#include "module/rockPaperScissors/RockPaperScissorsPanel.h"
#include "module/rockPaperScissors/RockPaperScissorsProxy.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/containers/Panel.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/Button.h"
#include "uikit/CanvasSurroundedByAdverts.h"
#include "uikit/StandardDialog.h"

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

class TwoPlayerGamesEndToEndTest : public ::testing::Test {
protected:
    TwoPlayerGamesEndToEndTest() {
        small.signOnService().setReply(
            kBobToken, WorldReply::ok(testing::withMembers(testing::SignOnService::profile(kBobba, "Bobba"),
                                                           {{"age", Value(24)}})));
        small.profileService().setUser({.id = kSmalla, .name = "Smalla", .level = 7, .room = SmallWorld::kStartRoom});
        small.profileService().setUser({.id = kBobba, .name = "Bobba", .level = 5, .room = SmallWorld::kStartRoom});
    }
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] {
            return client.roomStatus() == "roomEntered" && client.in([] { return controller() != nullptr; });
        })) << client.roomStatus();
    }
    // Runs both clients side by side until pred holds.
    static bool both(WorldClient& a, WorldClient& b, const std::function<bool()>& pred, int64_t maxMs = 60000) {
        for (int64_t t = 0; t <= maxMs; t += 40) {
            if (pred()) return true;
            a.advance(20);
            b.advance(20);
        }
        return pred();
    }
    // The game window member of the client's current game, once its window is built.
    static std::shared_ptr<RockPaperScissorsMediator> game(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<RockPaperScissorsMediator> {
            auto games = controller();
            auto context = games ? games->currentGameContext() : nullptr;
            auto mediator = context ? std::dynamic_pointer_cast<RockPaperScissorsMediator>(
                                          context->retrieveMediator(Text(RockPaperScissorsMediator::NAME)))
                                    : nullptr;
            return mediator && mediator->panel() && mediator->panel()->container() ? mediator : nullptr;
        });
    }
    static std::string describe(WorldClient& client) {
        return client.in([] {
            auto games = controller();
            auto context = games ? games->currentGameContext() : nullptr;
            if (!context) return std::string("no game context");
            auto m = context->retrieveMediator(Text(RockPaperScissorsMediator::NAME));
            auto r = std::dynamic_pointer_cast<RockPaperScissorsMediator>(m);
            return std::string(context->initialized() ? "initialized" : "not initialized") + (m ? " member" : " none") +
                   (r && r->panel() ? " panel" : "") + (r && r->panel() && r->panel()->container() ? " built" : "");
        });
    }
    static Text state(WorldClient& client, const std::shared_ptr<GameWatcher>& watcher) {
        return client.in([&] { return watcher ? watcher->state() : Text(); });
    }
    // Smalla invites Bobba, Bobba clicks "accept" in the invitation window; both games run.
    void startGame(WorldClient& smalla, WorldClient& bobba, const char* name = "RockPaperScissors") {
        smalla.in(
            [&] { Contexts::get(SmallWorld::kGameContext)->as<IGameController>().offerGame(kBobba, Text(name)); });
        if (std::string_view(name) != "RockPaperScissors") {
            ASSERT_TRUE(both(smalla, bobba, [&] { return bobba.in([] { return controller()->popUp() != nullptr; }); }));
            bobba.in([] { click(controller()->popUp()->acceptButton()); });
            return;
        }
        auto offered = smalla.in([] { return controller()->currentGameWatcher(); });
        ASSERT_TRUE(both(smalla, bobba, [&] { return bobba.in([] { return controller()->popUp() != nullptr; }); }))
            << "the offer ended as " << state(smalla, offered).str();
        bobba.in([] { click(controller()->popUp()->acceptButton()); });
        ASSERT_TRUE(both(smalla, bobba, [&] { return game(smalla) && game(bobba); }))
            << describe(smalla) << " / " << describe(bobba) << "; the offer is " << state(smalla, offered).str();
        smallaGame = game(smalla);
        bobbaGame = game(bobba);
        ASSERT_TRUE(both(smalla, bobba, [&] {
            return state(smalla, smallaGame->gameWatcher()) == W::STATE_RUNNING &&
                   state(bobba, bobbaGame->gameWatcher()) == W::STATE_RUNNING;
        }));
    }
    static void pick(WorldClient& client, const std::shared_ptr<RockPaperScissorsMediator>& mediator, uint32_t move) {
        client.in([&] {
            auto& panel = *mediator->panel();
            click(move == M::ROCK ? panel.rock() : move == M::PAPER ? panel.paper() : panel.scissor());
        });
    }
    static uint32_t rounds(WorldClient& client, const std::shared_ptr<RockPaperScissorsMediator>& mediator) {
        return client.in([&] {
            auto p = mediator->proxy();
            return p ? p->won() + p->lost() + p->draw() : 0u;
        });
    }
    static bool choosing(WorldClient& client, const std::shared_ptr<RockPaperScissorsMediator>& mediator,
                         uint32_t round) {
        return client.in([&] {
            auto p = mediator->proxy();
            return p && p->currentRound() == round && p->showPossibleMoves() && !p->hasSelection();
        });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    std::shared_ptr<RockPaperScissorsMediator> smallaGame;
    std::shared_ptr<RockPaperScissorsMediator> bobbaGame;
};

// Four rounds by clicks, Smalla first in some, Bobba first in others: each side judges every
// round, Smalla wins 3 : 1, each client posts its result once and counts the badge.
TEST_F(TwoPlayerGamesEndToEndTest, RockPaperScissorsByClicksToThreeWonRounds) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    WorldClient bobba(small, "bobba", kBobToken);
    enter(bobba);
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba));
    const struct {
        uint32_t smalla, bobba;
        bool smallaFirst;
    } moves[] = {{M::ROCK, M::SCISSORS, true},
                 {M::ROCK, M::PAPER, false},
                 {M::PAPER, M::ROCK, true},
                 {M::SCISSORS, M::PAPER, false}};
    uint32_t round = 0;
    for (const auto& m : moves) {
        ++round;
        ASSERT_TRUE(both(smalla, bobba,
                         [&] { return choosing(smalla, smallaGame, round) && choosing(bobba, bobbaGame, round); }))
            << "round " << round;
        if (m.smallaFirst) {
            pick(smalla, smallaGame, m.smalla);
            smalla.advance(100);
            pick(bobba, bobbaGame, m.bobba);
        } else {
            pick(bobba, bobbaGame, m.bobba);
            bobba.advance(100);
            pick(smalla, smallaGame, m.smalla);
        }
        ASSERT_TRUE(both(smalla, bobba,
                         [&] { return rounds(smalla, smallaGame) == round && rounds(bobba, bobbaGame) == round; }))
            << "round " << round;
    }
    auto resultHeadline = [](WorldClient& client, const std::shared_ptr<RockPaperScissorsMediator>& mediator) {
        return client.in([&] {
            auto dialog =
                std::dynamic_pointer_cast<StandardDialog>(mediator->panel()->container()->getChildByName("gameResult"));
            return dialog && dialog->headline() ? dialog->headline()->resource.str() : std::string();
        });
    };
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return !resultHeadline(smalla, smallaGame).empty() && !resultHeadline(bobba, bobbaGame).empty();
    }));
    EXPECT_EQ(resultHeadline(smalla, smallaGame), "game_wonGameHeader");
    EXPECT_EQ(resultHeadline(bobba, bobbaGame), "game_lostGameHeader");
    smalla.in([&] {
        EXPECT_EQ(smallaGame->proxy()->won(), 3u);
        EXPECT_EQ(smallaGame->proxy()->lost(), 1u);
    });
    bobba.in([&] {
        EXPECT_EQ(bobbaGame->proxy()->won(), 1u);
        EXPECT_EQ(bobbaGame->proxy()->lost(), 3u);
    });
    auto posted = [&](int32_t id, const std::string& line) {
        const auto calls = small.notificationService().calls(id);
        return std::count(calls.begin(), calls.end(), line) == 1;
    };
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return posted(kSmalla, "postDualPlayerGameActivity RockPaperScissors 1002 WIN") &&
               posted(kBobba, "postDualPlayerGameActivity RockPaperScissors 1001 LOSE") &&
               small.profileService().requests("incrementBadge").size() == 2;
    }));
    EXPECT_EQ(small.profileService().requests("incrementBadge"),
              (std::vector<std::vector<std::string>>{{"RockPaperScissor"}, {"RockPaperScissor"}}));
    EXPECT_EQ(state(smalla, smallaGame->gameWatcher()), W::STATE_FINISHED);
    EXPECT_EQ(state(bobba, bobbaGame->gameWatcher()), W::STATE_FINISHED);
    smalla.in([&] { smallaGame.reset(); });
    bobba.in([&] { bobbaGame.reset(); });
}

// Smalla closes her window during the first round: Bobba's game ends as cancelled with the
// notice, and neither side posts or counts a badge.
TEST_F(TwoPlayerGamesEndToEndTest, AClosedWindowCancelsTheGameForTheOpponent) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    WorldClient bobba(small, "bobba", kBobToken);
    enter(bobba);
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba));
    auto bobbaWatcher = bobba.in([&] { return bobbaGame->gameWatcher(); });
    smalla.in([&] { smallaGame->panel()->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE))); });
    smalla.in([&] { smallaGame.reset(); });
    ASSERT_TRUE(both(smalla, bobba, [&] { return state(bobba, bobbaWatcher) == W::STATE_CANCELED; }));
    bobba.in([&] {
        auto notice =
            std::dynamic_pointer_cast<StandardDialog>(bobbaGame->panel()->container()->getChildByName("gameNotice"));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->copyText()->resource.str(), "game_opponentCanceledGame");
        bobbaWatcher.reset();
        bobbaGame.reset();
    });
    smalla.advance(5000);
    EXPECT_TRUE(small.notificationService().calls(kSmalla).empty() ||
                std::none_of(small.notificationService().calls(kSmalla).begin(),
                             small.notificationService().calls(kSmalla).end(),
                             [](const std::string& l) { return l.find("postDualPlayerGameActivity") == 0; }));
    EXPECT_TRUE(small.profileService().requests("incrementBadge").empty());
}

// Session messages pushed on Smalla's channel as a client published them: one from Cetta with
// the session's offer id changes nothing; Bobba's cancel naming the finished state ends the game
// as cancelled, without the badge.
TEST_F(TwoPlayerGamesEndToEndTest, ForgedAndFalseEndsOfTheSession) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    WorldClient bobba(small, "bobba", kBobToken);
    enter(bobba);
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
    push(1003, "GameMessage", nullptr);
    push(1003, "GameCancel", W::STATE_CANCELED);
    smalla.advance(3000);
    EXPECT_EQ(state(smalla, watcher), W::STATE_RUNNING);
    push(kBobba, "GameCancel", W::STATE_FINISHED);
    ASSERT_TRUE(both(smalla, bobba, [&] { return state(smalla, watcher) != W::STATE_RUNNING; }));
    EXPECT_EQ(state(smalla, watcher), W::STATE_CANCELED);
    smalla.advance(2000);
    EXPECT_TRUE(small.profileService().requests("incrementBadge").empty());
    smalla.in([&] {
        watcher.reset();
        smallaGame.reset();
    });
    bobba.in([&] { bobbaGame.reset(); });
}

// The penalty shoot-out by clicks: Smalla shoots in rounds 1 and 3, Bobba in 2 and 4; both show
// the same shot, one goal each is a draw on both sides, posted once each, with the badge
// "Football" counted by both.
TEST_F(TwoPlayerGamesEndToEndTest, APenaltyShootOutOfOneGoalEachIsADrawOnBothSides) {
    using penaltyGame::PenaltyGameMediator;
    using P = penaltyGame::PenaltyGameMove;
    WorldClient smalla(small, "smalla");
    enter(smalla);
    WorldClient bobba(small, "bobba", kBobToken);
    enter(bobba);
    ASSERT_NO_FATAL_FAILURE(startGame(smalla, bobba, "PenaltyGame"));
    auto penalty = [](WorldClient& client) {
        return client.in([]() -> std::shared_ptr<PenaltyGameMediator> {
            auto context = controller() ? controller()->currentGameContext() : nullptr;
            auto m = context ? std::dynamic_pointer_cast<PenaltyGameMediator>(
                                   context->retrieveMediator(Text(PenaltyGameMediator::NAME)))
                             : nullptr;
            return m && m->window() && m->window()->container() ? m : nullptr;
        });
    };
    std::shared_ptr<PenaltyGameMediator> mine, theirs;
    ASSERT_TRUE(both(smalla, bobba, [&] {
        mine = mine ? mine : penalty(smalla);
        theirs = theirs ? theirs : penalty(bobba);
        return mine && theirs;
    }));
    auto choosing = [](WorldClient& client, const std::shared_ptr<PenaltyGameMediator>& m, uint32_t round) {
        return client.in([&] {
            auto p = m->proxy();
            return p && p->currentRound() == round && p->showPossibleMoves() && !p->hasSelection();
        });
    };
    auto pickIn = [](WorldClient& client, const std::shared_ptr<PenaltyGameMediator>& m, const char* move) {
        client.in([&] {
            auto& window = *m->window();
            auto row = P::isShot(move) ? static_cast<penaltyGame::PenaltyButtonsRow*>(window.shooterButtons().get())
                                       : static_cast<penaltyGame::PenaltyButtonsRow*>(window.keeperButtons().get());
            ASSERT_TRUE(row->visible());
            click(row->button(move));
        });
    };
    const struct {
        const char *smalla, *bobba;
    } moves[] = {{P::SHOOT_LEFT, P::CATCH_RIGHT},
                 {P::CATCH_MIDDLE, P::SHOOT_MIDDLE},
                 {P::SHOOT_RIGHT, P::CATCH_RIGHT},
                 {P::CATCH_MIDDLE, P::SHOOT_LEFT}};
    uint32_t round = 0;
    for (const auto& m : moves) {
        ++round;
        ASSERT_TRUE(
            both(smalla, bobba, [&] { return choosing(smalla, mine, round) && choosing(bobba, theirs, round); }))
            << "round " << round;
        EXPECT_EQ(smalla.in([&] { return mine->proxy()->userIsShooting(); }), round % 2 == 1) << round;
        EXPECT_EQ(bobba.in([&] { return theirs->proxy()->userIsShooting(); }), round % 2 == 0) << round;
        pickIn(smalla, mine, m.smalla);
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
            EXPECT_EQ(shot(smalla, mine), "PenaltyGameShootLeftCatchRight");
            EXPECT_EQ(shot(bobba, theirs), "PenaltyGameShootLeftCatchRight");
        }
    }
    auto headline = [](WorldClient& client, const std::shared_ptr<PenaltyGameMediator>& g) {
        return client.in([&] {
            auto dialog =
                std::dynamic_pointer_cast<StandardDialog>(g->window()->container()->getChildByName("gameResult"));
            return dialog && dialog->headline() ? dialog->headline()->resource.str() : std::string();
        });
    };
    ASSERT_TRUE(
        both(smalla, bobba, [&] { return !headline(smalla, mine).empty() && !headline(bobba, theirs).empty(); }));
    EXPECT_EQ(headline(smalla, mine), "game_drawGameHeader");
    EXPECT_EQ(headline(bobba, theirs), "game_drawGameHeader");
    auto posted = [&](int32_t id, const std::string& line) {
        const auto calls = small.notificationService().calls(id);
        return std::count(calls.begin(), calls.end(), line) == 1;
    };
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return posted(kSmalla, "postDualPlayerGameActivity PenaltyGame 1002 DRAW") &&
               posted(kBobba, "postDualPlayerGameActivity PenaltyGame 1001 DRAW") &&
               small.profileService().requests("incrementBadge").size() == 2;
    }));
    EXPECT_EQ(small.profileService().requests("incrementBadge"),
              (std::vector<std::vector<std::string>>{{"Football"}, {"Football"}}));
    smalla.in([&] { mine.reset(); });
    bobba.in([&] { theirs.reset(); });
}

}  // namespace
}  // namespace kalvo::app
