// Loadable two-player games between two whole clients in the small world, over the broker: the
// dice game that the shop sells, loaded from its file and played round by round by the
// offering client's master host (the slave's ticks, time-outs, double rounds, the result with
// each client's post and the winner's task, a game's own "closeGame"), the messages that arrive
// before the game has loaded, closing the window while the game loads, and a game file that
// names no game of this client.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "framework/games/controller/GameController.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/GameWatcher.h"
#include "framework/games/view/GameOfferPopup.h"
#include "module/dualPlayerNextGen/controller/AbstractDualPlayerGameController.h"
#include "module/dualPlayerNextGen/controller/DualPlayerNextGenController.h"
#include "module/dualPlayerNextGen/controller/DualPlayerNextGenMediator.h"
#include "module/dualPlayerNextGen/model/GameMessage.h"
#include "module/dualPlayerNextGen/view/DualPlayerNextGenWindow.h"
#include "module/dualPlayerNextGen/view/DummyControls.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/Object.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/games/TestDiceGame.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/UserTaskService.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::app {
namespace {

using dualPlayerNextGen::DualPlayerNextGenMediator;
using testing::ShopService;
using testing::SmallWorld;
using testing::TestDiceGame;
using testing::WorldReply;
using W = GameWatcherEvent;
using Seen = std::vector<std::string>;

constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kSmalla = SmallWorld::kUserId;
constexpr int32_t kBobba = SmallWorld::kBobbaId;
constexpr int32_t kWonAGameTask = 77;

std::shared_ptr<GameController> controller() {
    auto context = Contexts::available(SmallWorld::kGameContext);
    auto facade = context ? context->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<GameController>(facade->retrieveMediator(Text(GameController::NAME)))
                  : nullptr;
}

// The part of `seen` from the first entry equal to `from` on.
Seen from(const Seen& seen, const std::string& first) {
    auto at = std::find(seen.begin(), seen.end(), first);
    return Seen(at, seen.end());
}

class DualPlayerGamesEndToEndTest : public ::testing::Test {
protected:
    DualPlayerGamesEndToEndTest() {
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBobba, "Bobba")));
        small.profileService().setUser({.id = kSmalla, .name = "Smalla", .level = 7, .room = SmallWorld::kStartRoom});
        small.profileService().setUser({.id = kBobba, .name = "Bobba", .level = 5, .room = SmallWorld::kStartRoom});
        for (int32_t id : {kSmalla, kBobba})
            small.taskService().setTasks(id, {{.id = kWonAGameTask, .trigger = "triggerWonAGame", .repeats = 5}});
    }
    // Into the start room, with the dice game linked into the client.
    static void enter(WorldClient& client) {
        client.in([] { testing::registerTestDiceGame(Runtime::current()); });
        ASSERT_TRUE(client.settle([&] {
            return client.roomStatus() == "roomEntered" && client.in([] { return controller() != nullptr; });
        })) << client.roomStatus();
    }
    static void step(WorldClient& client, int64_t ms) {
        client.settle([] { return false; }, 0, ms);
    }
    static bool both(WorldClient& a, WorldClient& b, const std::function<bool()>& pred, int64_t maxMs = 60000) {
        for (int64_t t = 0; t <= maxMs; t += 20) {
            if (pred()) return true;
            step(a, 20);
            step(b, 20);
        }
        return pred();
    }
    // The window member of the client's current loadable game.
    static std::shared_ptr<DualPlayerNextGenMediator> mediator(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<DualPlayerNextGenMediator> {
            auto games = controller();
            auto context = games ? games->currentGameContext() : nullptr;
            return context ? std::dynamic_pointer_cast<DualPlayerNextGenMediator>(
                                 context->retrieveMediator(Text(DualPlayerNextGenMediator::NAME)))
                           : nullptr;
        });
    }
    static std::shared_ptr<TestDiceGame> dice(WorldClient& client,
                                              const std::shared_ptr<DualPlayerNextGenMediator>& m) {
        return client.in([&] { return m ? std::dynamic_pointer_cast<TestDiceGame>(m->game()) : nullptr; });
    }
    // Smalla offers the game, Bobba accepts; both windows are open.
    void offer(WorldClient& smalla, WorldClient& bobba, const char* sku = "dpg_testdice") {
        // The offer and its answer go over the user channels.
        ASSERT_TRUE(smalla.settleUserChannel(world, kSmalla));
        ASSERT_TRUE(bobba.settleUserChannel(world, kBobba));
        smalla.in([&] { controller()->offerGame(kBobba, Text(sku), true); });
        ASSERT_TRUE(both(smalla, bobba, [&] { return bobba.in([] { return controller()->popUp() != nullptr; }); }))
            << "the offer of a game the shop sells is taken";
        bobba.in([] {
            controller()->popUp()->acceptButton()->dispatchEvent(
                std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        });
        ASSERT_TRUE(both(smalla, bobba, [&] {
            mine = mine ? mine : mediator(smalla);
            theirs = theirs ? theirs : mediator(bobba);
            return mine && theirs;
        }));
    }
    // Both games placed in their windows and started.
    void play(WorldClient& smalla, WorldClient& bobba) {
        ASSERT_NO_FATAL_FAILURE(offer(smalla, bobba));
        ASSERT_TRUE(both(smalla, bobba, [&] {
            masterGame = dice(smalla, mine);
            slaveGame = dice(bobba, theirs);
            return masterGame && slaveGame && smalla.in([&] { return masterGame->master() != nullptr; }) &&
                   bobba.in([&] { return slaveGame->host() != nullptr; });
        }));
    }
    Seen seen(WorldClient& client, const std::shared_ptr<TestDiceGame>& game) {
        return client.in([&] { return game->seen; });
    }
    std::vector<std::string> posts(int32_t id) {
        std::vector<std::string> out;
        for (const auto& line : small.notificationService().calls(id))
            if (line.rfind("postDualPlayerGameActivity", 0) == 0) out.push_back(line);
        return out;
    }
    void release(WorldClient& smalla, WorldClient& bobba) {
        smalla.in([&] {
            mine.reset();
            masterGame.reset();
        });
        bobba.in([&] {
            theirs.reset();
            slaveGame.reset();
        });
    }

    testing::TestWorld world;
    SmallWorld small{world};
    std::shared_ptr<DualPlayerNextGenMediator> mine, theirs;
    std::shared_ptr<TestDiceGame> masterGame, slaveGame;
};

TEST_F(DualPlayerGamesEndToEndTest, TheDiceGameLoadsAndPlaysItsRoundsAndResultBetweenTwoClients) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enter(smalla));
    ASSERT_NO_FATAL_FAILURE(enter(bobba));
    ASSERT_NO_FATAL_FAILURE(play(smalla, bobba));
    // The window takes the game's size; the product names it, the opponent's name beside it.
    smalla.in([&] {
        auto& window = *mine->window();
        EXPECT_EQ(window.width(), 504);
        EXPECT_EQ(window.height(), 430);
        EXPECT_FALSE(testing::named<platform::Label>(window, "loadText")->visible());
        EXPECT_EQ(window.gameName().str(), "Dice");
        EXPECT_EQ(window.enemyName().str(), "Bobba");
        EXPECT_TRUE(window.isBlocked()) << "no round yet";
        EXPECT_EQ(masterGame->seen, (Seen{"initMasterGame"}));
        // The bundle's listed texts, without their blanks, are the game's resources.
        auto resources = masterGame->master()->resources();
        EXPECT_EQ(platform::toDisplayText(resources->get("yourTurn")).str(), "Your turn");
        EXPECT_EQ(platform::toDisplayText(resources->get("roundLabel")).str(), "Round");
    });
    EXPECT_EQ(seen(bobba, slaveGame), (Seen{"initSlaveGame"}));

    std::vector<std::string> done;
    const auto report = [&](const char* what) {
        return [&done, what](bool t) { done.push_back(std::string(what) + (t ? " true" : " false")); };
    };
    const auto doubleReport = [&](bool m, bool s) {
        done.push_back(std::string("double ") + (m ? "true" : "false") + "/" + (s ? "true" : "false"));
    };
    const auto onMaster = [&](const std::function<void(dualPlayerNextGen::IMasterController&)>& f) {
        smalla.in([&] { f(*masterGame->master()); });
    };
    const auto onSlave = [&](const std::function<void(dualPlayerNextGen::ISlaveController&)>& f) {
        bobba.in([&] { f(*slaveGame->host()); });
    };
    const auto until = [&](std::size_t n) {
        return both(
            smalla, bobba, [&] { return done.size() >= n; }, 20000);
    };

    // A slave round of 3 s that runs out: the slave's game counts down and times out.
    onMaster([&](auto& m) { m.startSlaveRound(3, report("slave"), Text("r1")); });
    ASSERT_TRUE(until(1));
    EXPECT_EQ(done.back(), "slave true");
    EXPECT_EQ(from(seen(bobba, slaveGame), "tick own 3"),
              (Seen{"tick own 3", "start r1", "tick own 2", "tick own 1", "tick own 0", "timeout"}));
    // One the slave's game finishes.
    onMaster([&](auto& m) { m.startSlaveRound(3, report("slave"), Text("r2")); });
    ASSERT_TRUE(both(smalla, bobba, [&] { return !from(seen(bobba, slaveGame), "start r2").empty(); }));
    onSlave([](auto& s) { s.finishRound(); });
    ASSERT_TRUE(until(2));
    EXPECT_EQ(done.back(), "slave false");
    // Double rounds: the master finishes and the slave's time runs out; then the other way round.
    onMaster([&](auto& m) { m.startDoubleRound(3, doubleReport, Text("d1")); });
    onMaster([](auto& m) { m.finishRound(); });
    ASSERT_TRUE(until(3));
    EXPECT_EQ(done.back(), "double false/true");
    onMaster([&](auto& m) { m.startDoubleRound(3, doubleReport, Text("d2")); });
    ASSERT_TRUE(both(smalla, bobba, [&] { return !from(seen(bobba, slaveGame), "start d2").empty(); }));
    onSlave([](auto& s) { s.finishRound(); });
    ASSERT_TRUE(until(4));
    EXPECT_EQ(done.back(), "double true/false");
    // A master round of 0 seconds ends at once; one without a limit only by finishRound.
    onMaster([&](auto& m) { m.startMasterRound(0, report("zero"), Text("z")); });
    ASSERT_TRUE(until(5));
    EXPECT_EQ(done.back(), "zero true");
    onMaster([&](auto& m) { m.startMasterRound(-1, report("open"), Text("o")); });
    both(
        smalla, bobba, [] { return false; }, 5000);
    EXPECT_EQ(done.size(), 5u) << "a round without a limit does not end by itself";
    EXPECT_EQ(from(seen(smalla, masterGame), "start o"), (Seen{"start o"})) << "and has no ticks";
    const Seen slaveSaw = seen(bobba, slaveGame);
    EXPECT_TRUE(std::none_of(slaveSaw.begin(), slaveSaw.end(), [](const std::string& l) {
        return l.rfind("tick other", 0) == 0;
    })) << "the slave counts no master round down that has no time or none left";
    onMaster([](auto& m) { m.finishRound(); });
    ASSERT_TRUE(until(6));
    EXPECT_EQ(done.back(), "open false");

    // The test controls show only when the game asks; on Bobba's side they do nothing, on
    // Smalla's "startSlaveRound" starts a 10 s slave round with a new round id.
    const auto press = [](WorldClient& c, const std::shared_ptr<DualPlayerNextGenMediator>& m, const char* name) {
        c.in([&] {
            for (const auto& button :
                 testing::named<dualPlayerNextGen::DummyControls>(*m->window(), "dummyControls")->buttons())
                if (button->name().view() == name)
                    button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        });
    };
    EXPECT_FALSE(bobba.in([&] {
        return testing::named<dualPlayerNextGen::DummyControls>(*theirs->window(), "dummyControls")->visible();
    }));
    bobba.in([&] { slaveGame->askForTestControls(); });
    smalla.in([&] { masterGame->askForTestControls(); });
    EXPECT_TRUE(bobba.in([&] {
        return testing::named<dualPlayerNextGen::DummyControls>(*theirs->window(), "dummyControls")->visible();
    }));
    const std::size_t before = seen(smalla, masterGame).size();
    press(bobba, theirs, "win");
    press(bobba, theirs, "startMasterRound");
    both(
        smalla, bobba, [] { return false; }, 1000);
    EXPECT_EQ(seen(smalla, masterGame).size(), before) << "the slave's test controls do nothing";
    press(smalla, mine, "startSlaveRound");
    ASSERT_TRUE(both(smalla, bobba, [&] { return !from(seen(bobba, slaveGame), "tick own 10").empty(); }));
    const Seen round = from(seen(bobba, slaveGame), "tick own 10");
    ASSERT_GE(round.size(), 2u);
    EXPECT_EQ(round[1].rfind("start Round0", 0), 0u) << round[1];
    onSlave([](auto& s) { s.finishRound(); });
    both(
        smalla, bobba, [] { return false; }, 1000);

    // Game messages both ways; then the master's game closes the slave's game only: Bobba's
    // game no longer reaches Smalla's, Smalla's still reaches his.
    onMaster([](auto& m) { m.sendGameMessage(std::make_shared<dualPlayerNextGen::GameMessage>(Value(Text("hi")))); });
    onSlave([](auto& s) { s.sendGameMessage(std::make_shared<dualPlayerNextGen::GameMessage>(Value(4))); });
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return !from(seen(bobba, slaveGame), "message hi").empty() &&
               !from(seen(smalla, masterGame), "message 4").empty();
    }));
    // Bobba's host hears the close itself: its activity may be off already, since the round ended.
    bool slaveClosed = false;
    platform::Subscription closeHeard = bobba.in([&] {
        return theirs->controller()->host()->addEventListener(Text("close"),
                                                              [&](platform::Event&) { slaveClosed = true; });
    });
    onMaster(
        [](auto& m) { m.sendGameMessage(std::make_shared<dualPlayerNextGen::ControlMessage>(Text("closeGame"))); });
    ASSERT_TRUE(both(smalla, bobba, [&] { return slaveClosed; }));
    bobba.in([&] { closeHeard.reset(); });
    EXPECT_FALSE(bobba.in([&] { return theirs->controller()->host()->isActive(); }));
    both(
        smalla, bobba, [] { return false; }, 1000);
    onSlave([](auto& s) { s.sendGameMessage(std::make_shared<dualPlayerNextGen::GameMessage>(Value(9))); });
    both(
        smalla, bobba, [] { return false; }, 1000);
    EXPECT_TRUE(from(seen(smalla, masterGame), "message 9").empty()) << "the closed game's messages stay home";
    EXPECT_TRUE(smalla.in([&] { return mine->window()->stage() != nullptr; })) << "both windows stay open";

    // The master commits a win: Bobba's game loses; each client posts once, the task is Smalla's.
    onMaster([](auto& m) { m.commitGameResult(Text("win")); });
    ASSERT_TRUE(both(smalla, bobba, [&] {
        return !from(seen(bobba, slaveGame), "result lose").empty() && posts(kSmalla).size() == 1 &&
               posts(kBobba).size() == 1 && !small.taskService().completions(kSmalla).empty();
    }));
    EXPECT_EQ(from(seen(smalla, masterGame), "result win"), (Seen{"result win"}));
    EXPECT_EQ(posts(kSmalla), (std::vector<std::string>{"postDualPlayerGameActivity testdice 1002 WIN"}));
    EXPECT_EQ(posts(kBobba), (std::vector<std::string>{"postDualPlayerGameActivity testdice 1001 LOSE"}));
    EXPECT_EQ(small.taskService().completions(kSmalla), std::vector<int32_t>{kWonAGameTask});
    EXPECT_TRUE(small.taskService().completions(kBobba).empty());
    auto watcher = smalla.in(
        [&] { return std::dynamic_pointer_cast<GameWatcher>(mine->facade()->retrieveProxy(Text("GameWatcher"))); });
    EXPECT_EQ(smalla.in([&] { return watcher->state().str(); }), W::STATE_FINISHED);

    // Closing Smalla's window after the result cancels nothing: Bobba sees no notice; her
    // game's context goes with the window.
    const Text context = smalla.in([&] { return mine->facade()->getContext(); });
    smalla.in([&] { mine->window()->dispatchEvent(std::make_shared<platform::Event>(Text("closeEvent"))); });
    both(
        smalla, bobba, [] { return false; }, 2000);
    EXPECT_FALSE(smalla.in([&] { return Contexts::available(context.str()) != nullptr; }));
    EXPECT_EQ(bobba.in([&] { return theirs->window()->statusPanel(); }), nullptr);
    smalla.in([&] { watcher.reset(); });
    release(smalla, bobba);
}

// The dice game played by itself: a slave, a master and a double round, then the higher total
// wins on both sides; the product's game attributes go to the game over the bundle's texts.
TEST_F(DualPlayerGamesEndToEndTest, TheDiceGamePlaysItsThreeRoundsAndTheHigherTotalWins) {
    small.shopService().setDualPlayerGameProducts(
        {{.sku = "dpg_testdice",
          .identifier = "testdice",
          .title = "Dice",
          .game = ShopService::kTestDiceGameUri,
          .gameAttributes = {{"autoplay", "true"}, {"yourTurn", "Dein Zug"}}}});
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enter(smalla));
    ASSERT_NO_FATAL_FAILURE(enter(bobba));
    ASSERT_NO_FATAL_FAILURE(play(smalla, bobba));
    ASSERT_TRUE(both(smalla, bobba, [&] { return posts(kSmalla).size() == 1 && posts(kBobba).size() == 1; }))
        << "the game ends by itself";
    const auto ownResult = [&](WorldClient& c, const std::shared_ptr<TestDiceGame>& g) {
        auto result = from(seen(c, g), "result win");
        if (result.empty()) result = from(seen(c, g), "result lose");
        if (result.empty()) result = from(seen(c, g), "result draw");
        return result.empty() ? std::string() : result.front();
    };
    const int32_t smallaTotal = smalla.in([&] { return masterGame->ownTotal; });
    const int32_t bobbaTotal = bobba.in([&] { return slaveGame->ownTotal; });
    EXPECT_EQ(smalla.in([&] { return masterGame->opponentTotal; }), bobbaTotal) << "every throw reached the other game";
    EXPECT_EQ(bobba.in([&] { return slaveGame->opponentTotal; }), smallaTotal);
    const char* expected = smallaTotal > bobbaTotal ? "win" : smallaTotal < bobbaTotal ? "lose" : "draw";
    EXPECT_EQ(ownResult(smalla, masterGame), std::string("result ") + expected);
    EXPECT_EQ(ownResult(bobba, slaveGame), std::string("result ") + (smallaTotal < bobbaTotal   ? "win"
                                                                     : smallaTotal > bobbaTotal ? "lose"
                                                                                                : "draw"));
    EXPECT_EQ(from(seen(bobba, slaveGame), "start slave").front(), "start slave");
    EXPECT_FALSE(from(seen(bobba, slaveGame), "start double").empty());
    EXPECT_FALSE(from(seen(smalla, masterGame), "start master").empty());
    EXPECT_EQ(bobba.in([&] { return platform::toDisplayText(slaveGame->host()->resources()->get("yourTurn")).str(); }),
              "Dein Zug");
    release(smalla, bobba);
}

// A result that the master's game commits after the session timed out is no game played: no
// post and no task on either side.
TEST_F(DualPlayerGamesEndToEndTest, AResultAfterTheSessionTimedOutIsNotPosted) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enter(smalla));
    ASSERT_NO_FATAL_FAILURE(enter(bobba));
    ASSERT_NO_FATAL_FAILURE(play(smalla, bobba));
    auto watcher = smalla.in(
        [&] { return std::dynamic_pointer_cast<GameWatcher>(mine->facade()->retrieveProxy(Text("GameWatcher"))); });
    auto theirWatcher = bobba.in(
        [&] { return std::dynamic_pointer_cast<GameWatcher>(theirs->facade()->retrieveProxy(Text("GameWatcher"))); });
    smalla.in([] { controller()->timeout(); });
    ASSERT_TRUE(both(smalla, bobba,
                     [&] { return bobba.in([&] { return theirWatcher->state().view() == W::STATE_TIMEOUT; }); }));
    EXPECT_EQ(smalla.in([&] { return watcher->state().str(); }), W::STATE_TIMEOUT);
    smalla.in([&] { masterGame->master()->commitGameResult(Text("win")); });
    both(
        smalla, bobba, [] { return false; }, 3000);
    EXPECT_TRUE(posts(kSmalla).empty());
    EXPECT_TRUE(posts(kBobba).empty());
    EXPECT_TRUE(small.taskService().completions(kSmalla).empty());
    EXPECT_TRUE(from(seen(bobba, slaveGame), "result lose").empty()) << "nothing reaches Bobba's game";
    EXPECT_EQ(smalla.in([&] { return watcher->state().str(); }), W::STATE_TIMEOUT);
    smalla.in([&] { watcher.reset(); });
    bobba.in([&] { theirWatcher.reset(); });
    release(smalla, bobba);
}

// What Smalla's client sends before Bobba's game has loaded waits: the last control message
// and the last game message reach his host once his game is there; a stored result is
// replayed to his game without a post of its own.
TEST_F(DualPlayerGamesEndToEndTest, MessagesBeforeTheGameHasLoadedWaitForIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Value>> secondControl;
        Seen seen;
    };
    const Case cases[] = {
        {"a round: then the third game message",
         {{"type", Value(Text("startRound"))}, {"content", Value(-1)}, {"content2", Value(Text("second"))}},
         {"initSlaveGame", "start second", "message 3"}},
        // The game ends with the result, so the third game message after it is no longer taken.
        {"the result: replayed without a post",
         {{"type", Value(Text("masterGameResult"))}, {"content", Value(Text("win"))}},
         {"initSlaveGame", "result lose"}},
    };
    int session = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file of its own per session, held until the messages are there.
        const std::string file = "resource:/dualPlayerGames/early" + std::to_string(++session) + ".game";
        small.repositoryService().hold(file);
        small.repositoryService().put(file, "dpg_testdice\n");
        small.shopService().setDualPlayerGameProducts(
            {{.sku = "dpg_testdice", .identifier = "testdice", .title = "Dice", .game = file}});
        WorldClient smalla(small, "smalla");
        WorldClient bobba(small, "bobba", kBobToken);
        ASSERT_NO_FATAL_FAILURE(enter(smalla));
        ASSERT_NO_FATAL_FAILURE(enter(bobba));
        ASSERT_NO_FATAL_FAILURE(offer(smalla, bobba));
        ASSERT_TRUE(both(smalla, bobba, [&] {
            return bobba.in([&] {
                auto watcher =
                    std::dynamic_pointer_cast<GameWatcher>(theirs->facade()->retrieveProxy(Text("GameWatcher")));
                return watcher && watcher->state().view() == W::STATE_RUNNING;
            });
        }));
        // As Smalla's host would send them: three game messages and two control messages between them.
        const auto send = [&](const char* subType, const std::vector<std::pair<const char*, Value>>& body) {
            smalla.in([&] {
                auto b = makeObject();
                for (const auto& [k, v] : body) b->set(Text(k), v);
                auto h = makeObject();
                h->set(Text("gameMessageSubType"), Value(Text(subType)));
                Contexts::get(SmallWorld::kGameContext)->as<IGameController>().sendMessage(Value(b), Value(h));
            });
        };
        send("dpGameMessage", {{"content", Value(1)}});
        send("dpControlMessage",
             {{"type", Value(Text("masterStartedRound"))}, {"content", Value(5)}, {"content2", Value(Text("first"))}});
        send("dpGameMessage", {{"content", Value(2)}});
        send("dpControlMessage", c.secondControl);
        send("dpGameMessage", {{"content", Value(3)}});
        send("otherSubType", {{"content", Value(4)}});
        // All of them have reached Bobba's client, which keeps the last of each kind.
        ASSERT_TRUE(both(smalla, bobba, [&] {
            return bobba.in([&] {
                auto stored = theirs->controller()->storedFirstGameMessage();
                return stored && platform::toDisplayText(stored->content()).str() == "3";
            });
        }));
        both(
            smalla, bobba, [] { return false; }, 1000);
        EXPECT_TRUE(bobba.in([&] { return testing::named<platform::Label>(*theirs->window(), "loadText")->visible(); }))
            << "still loading";
        small.repositoryService().release(file);
        ASSERT_TRUE(both(smalla, bobba, [&] { return (slaveGame = dice(bobba, theirs)) != nullptr; }));
        ASSERT_TRUE(both(smalla, bobba, [&] { return seen(bobba, slaveGame).size() >= c.seen.size(); }));
        both(
            smalla, bobba, [] { return false; }, 1000);
        EXPECT_EQ(seen(bobba, slaveGame), c.seen);
        EXPECT_TRUE(posts(kBobba).empty()) << "no report";
        release(smalla, bobba);
    }
}

// Closing the window while the game file loads cancels the session (Bobba is told) and the game
// never starts.
TEST_F(DualPlayerGamesEndToEndTest, ClosingTheWindowWhileTheGameLoadsCancelsTheSession) {
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enter(smalla));
    ASSERT_NO_FATAL_FAILURE(enter(bobba));
    small.repositoryService().hold(ShopService::kTestDiceGameUri);
    small.repositoryService().put(ShopService::kTestDiceGameUri, "dpg_testdice\n");
    ASSERT_NO_FATAL_FAILURE(offer(smalla, bobba));
    both(
        smalla, bobba, [] { return false; }, 2000);
    const Text context = smalla.in([&] { return mine->facade()->getContext(); });
    auto window = smalla.in([&] { return mine->window(); });
    smalla.in([&] {
        EXPECT_EQ(window->width(), 600);
        EXPECT_EQ(window->height(), 500);
        EXPECT_TRUE(testing::named<platform::Label>(*window, "loadText")->visible());
        window->dispatchEvent(std::make_shared<platform::Event>(Text("closeEvent")));
    });
    ASSERT_TRUE(
        both(smalla, bobba, [&] { return bobba.in([&] { return theirs->window()->statusPanel() != nullptr; }); }));
    EXPECT_EQ(bobba.in([&] { return theirs->window()->statusPanel()->copyText()->resource.str(); }),
              "game_opponentCanceledGame");
    EXPECT_FALSE(smalla.in([&] { return Contexts::available(context.str()) != nullptr; }));
    EXPECT_EQ(smalla.in([&] { return window->stage(); }), nullptr);
    small.repositoryService().release(ShopService::kTestDiceGameUri);
    both(
        smalla, bobba, [] { return false; }, 2000);
    EXPECT_TRUE(smalla.in([&] { return testing::named<platform::Canvas>(*window, "gameImage")->numChildren() == 0; }))
        << "the game never starts";
    smalla.in([&] { window.reset(); });
    release(smalla, bobba);
}

// A product whose file names a game this client does not have: the window keeps loading.
TEST_F(DualPlayerGamesEndToEndTest, AGameFileNamingNoGameOfThisClientKeepsTheWindowLoading) {
    small.repositoryService().put("resource:/dualPlayerGames/unknown.game", "dpg_chess");
    small.shopService().setDualPlayerGameProducts({{.sku = "dpg_chess",
                                                    .identifier = "chess",
                                                    .title = "Chess",
                                                    .game = "resource:/dualPlayerGames/unknown.game"}});
    WorldClient smalla(small, "smalla");
    WorldClient bobba(small, "bobba", kBobToken);
    ASSERT_NO_FATAL_FAILURE(enter(smalla));
    ASSERT_NO_FATAL_FAILURE(enter(bobba));
    ASSERT_NO_FATAL_FAILURE(offer(smalla, bobba, "dpg_chess"));
    both(
        smalla, bobba, [] { return false; }, 3000);
    EXPECT_TRUE(smalla.in([&] {
        return testing::named<platform::Label>(*mine->window(), "loadText")->visible() && mine->game() == nullptr;
    }));
    EXPECT_TRUE(bobba.in([&] {
        return testing::named<platform::Label>(*theirs->window(), "loadText")->visible() && theirs->game() == nullptr;
    }));
    release(smalla, bobba);
}

}  // namespace
}  // namespace kalvo::app
