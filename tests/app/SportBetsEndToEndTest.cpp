/*
 * Drives the football betting window through a whole client against a simulated world, and checks
 * both what the window shows and which calls reach the betting service. Each test enters the room,
 * clicks the football button and waits until a complete tournament is on screen before it acts.
 * The static helpers look up the live context afresh at each use, because closing, failing and
 * reloading replace or remove the objects behind it. Reloads are recognised by running call
 * counts, so every expected number includes the calls made earlier in the same test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/HighscoreEntryImpl.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/GuiContainer.h"
#include "module/sportBets/Match.h"
#include "module/sportBets/SportBetsMediator.h"
#include "module/sportBets/SportBetsProxy.h"
#include "module/sportBets/SportBetsWindow.h"
#include "module/sportBets/Tournament.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/controls/Button.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/services/SportBetService.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::SportBetService;

// Smalla's client with the football predictor of the small world's tournament 467, opened by the
// football button.
class SportBetsEndToEndTest : public ::testing::Test {
protected:
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    // An ASSERT that fails in here ends only the lambda; the failure is recorded, but the calling
    // test carries on. The button must exist and be visible before the click is dispatched
    // straight to it.
    static void pressFootball(WorldClient& client) {
        client.in([] {
            auto gui = std::dynamic_pointer_cast<GuiManager>(
                Contexts::get(contexts::GuiManager)->facade()->retrieveMediator(Text("GuiManager")));
            ASSERT_TRUE(gui && gui->guiContainer()->sportBets);
            ASSERT_TRUE(gui->guiContainer()->sportBets->visible());
            gui->guiContainer()->sportBets->dispatchEvent(
                std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        });
    }
    static std::shared_ptr<SportBetsMediator> mediator() {
        auto context = Contexts::available(SmallWorld::kSportBetsContext);
        return context ? std::dynamic_pointer_cast<SportBetsMediator>(
                             context->facade()->retrieveMediator(Text(SportBetsMediator::NAME)))
                       : nullptr;
    }
    // Null when the context is gone, when it has no mediator or when the window is off screen, so
    // a non-null result also means that the window is showing.
    static std::shared_ptr<Tournament> shown() {
        auto m = mediator();
        return m && m->onScreen() ? m->window()->tournament() : nullptr;
    }
    static std::shared_ptr<SportBetsProxy> proxy() {
        auto context = Contexts::available(SmallWorld::kSportBetsContext);
        return context ? std::dynamic_pointer_cast<SportBetsProxy>(
                             context->facade()->retrieveProxy(Text(SportBetsProxy::NAME)))
                       : nullptr;
    }
    // The window on screen with a whole tournament (its high score in).
    static bool showing(WorldClient& client) {
        // The high score is requested last, after fixtures and tips, so a non-empty list means the
        // earlier steps are through. The isLoading check keeps a tournament from counting while a
        // load is still running.
        return client.settle([&] {
            return client.in([] {
                auto t = shown();
                return t && !t->highscore->items().empty() && proxy() && !proxy()->isLoading();
            });
        });
    }
    int count(const char* operation) const { return world.callCount(SportBetService::destination, operation); }
    // The calls to the football service so far, "operation arguments".
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& call : world.calls())
            if (call.destination == SportBetService::destination) out.push_back(call.operation);
        return out;
    }
    // Takes the tournament from the mediator's window and not from shown(), which is null off
    // screen: the test of the closed window needs to request an update while nothing is showing.
    static void requestUpdate(int32_t matchId) {
        auto t = mediator()->window()->tournament();
        t->requestUpdate(t->matchById(matchId));
    }

    testing::TestWorld world;  // outlives every client
    // Must stay below world: members are built in declaration order and destroyed in reverse, so
    // the world it refers to exists for its whole life.
    SmallWorld small{world};
};

TEST_F(SportBetsEndToEndTest, TheButtonLoadsFixturesTipsAndHighScoreOf467AndShowsThemRanked) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    pressFootball(smalla);
    ASSERT_TRUE(showing(smalla));
    // Compares the whole list, so a changed order, a repeated call or an extra one fails as well
    // as a missing one.
    EXPECT_EQ(sent(), (std::vector<std::string>{"getFixtures", "getBets", "getHighScore"}));
    for (const auto& call : world.calls()) {
        if (call.destination == SportBetService::destination) {
            EXPECT_NE(call.arguments.find("467"), std::string::npos) << call.arguments;
        }
    }
    smalla.in([&] {
        auto t = shown();
        std::vector<std::string> ranks;
        for (const auto& row : t->highscore->items()) {
            auto e = row.as<HighscoreEntryImpl>();
            ranks.push_back(std::to_string(e->rank()) + " " + std::to_string(e->profileId()) + (e->isOwn() ? "*" : ""));
        }
        // Equal scores share a rank and use up the places behind it: two users on rank 2 are
        // followed by rank 4, not 3. The asterisk marks the signed-on user's own row.
        EXPECT_EQ(ranks, (std::vector<std::string>{"1 1002", "2 1003", "2 1001*", "4 1004"}));
        auto window = mediator()->window();
        // The upcoming matches with the tips: a group match takes a draw, a knock-out one not.
        EXPECT_EQ(window->rowTexts().size(), 3u);
        EXPECT_NE(window->rowTexts().at(0).find("1st Group Match"), std::string::npos) << window->rowTexts().at(0);
        // Square brackets mark the chosen tip, round ones the other choices; here the draw is
        // chosen.
        EXPECT_NE(window->rowTexts().at(0).find("(DE) [X] (MX)"), std::string::npos) << window->rowTexts().at(0);
        EXPECT_NE(window->rowTexts().at(1).find("Second Round"), std::string::npos);
        EXPECT_NE(window->rowTexts().at(1).find("(FR) (AR) Bet Now!"), std::string::npos) << window->rowTexts().at(1);
        window->showTab(SportBetsWindow::PAST);
        EXPECT_EQ(window->rowTexts(),
                  (std::vector<std::string>{"1st Group Match RU 5:0 SA Your tip was correct and you got one point!",
                                            "1st Group Match EG 0:1 UY You guessed wrong: 0 points"}));
    });
}

TEST_F(SportBetsEndToEndTest, ATipGoesToTheServerAndAFailedTipReloadsEverything) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    pressFootball(smalla);
    ASSERT_TRUE(showing(smalla));
    smalla.in([&] {
        // Match 4 is a knock-out match, so it has two buttons and no draw; index 1 is the second
        // team, the AR that turns up in square brackets below.
        auto buttons = mediator()->window()->tipButtons(4);
        ASSERT_EQ(buttons.size(), 2u);
        buttons[1]->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    ASSERT_TRUE(smalla.settle([&] { return count("bet") == 1; }));
    // The call being counted does not yet mean that the tip is stored. Waiting for the entry also
    // keeps the at() below from throwing.
    ASSERT_TRUE(smalla.settle([&] { return small.sportBetService().tips().count({SmallWorld::kUserId, 4}) == 1; }));
    EXPECT_EQ(small.sportBetService().tips().at({SmallWorld::kUserId, 4}), 762);
    smalla.advance(200);
    smalla.in([&] { EXPECT_NE(mediator()->window()->rowTexts().at(1).find("(FR) [AR]"), std::string::npos); });

    // The tip on match 4 was bet call 1, so call 2 is the one on match 5 that fails.
    world.script(SportBetService::destination, "bet", 2,
                 testing::WorldReply::failure("IllegalState.BetClosed", "late"));
    // Holding the old tournament keeps its memory from being reused, so the later pointer
    // comparison really tells a new object from the old one.
    auto before = smalla.in([] { return shown(); });
    smalla.in([&] {
        mediator()->window()->tipButtons(5)[0]->dispatchEvent(
            std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    // Both counts go from 1 to 2, which shows a full reload from first call to last. Without this
    // wait, showing() could be satisfied by the old tournament.
    ASSERT_TRUE(smalla.settle([&] { return count("getFixtures") == 2 && count("getHighScore") == 2; }));
    ASSERT_TRUE(showing(smalla));
    smalla.in([&] {
        EXPECT_NE(shown(), before);
        // The server kept no tip on the final: the reloaded tournament shows none.
        EXPECT_FALSE(shown()->matchById(5)->bet);
    });
}

TEST_F(SportBetsEndToEndTest, ThreeSingleMatchRefreshesThenAFullReloadAndNoneWhileHidden) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    pressFootball(smalla);
    ASSERT_TRUE(showing(smalla));
    // Each refresh is awaited before the next is requested, since two waiting together would cause
    // a full reload instead.
    for (int i = 1; i <= 3; ++i) {
        smalla.in([] { requestUpdate(1); });
        ASSERT_TRUE(smalla.settle([&] { return count("getFixture") == i; }));
    }
    // The fourth request fetches all fixtures, so getFixtures goes to 2 while getFixture stays at
    // 3, and the reload counter starts again from 0.
    smalla.in([] { requestUpdate(1); });
    ASSERT_TRUE(smalla.settle([&] { return count("getFixtures") == 2; }));
    ASSERT_TRUE(showing(smalla));
    EXPECT_EQ(count("getFixture"), 3);
    smalla.in([] { EXPECT_EQ(mediator()->reloadCounter(), 0u); });
    // Two matches waiting at once: a full reload at once.
    smalla.in([] {
        auto t = mediator()->window()->tournament();
        // Puts match 2 in the queue directly, so that the request for match 1 finds another one
        // already waiting.
        t->updateRequests.push_back(t->matchById(2));
        requestUpdate(1);
    });
    ASSERT_TRUE(smalla.settle([&] { return count("getFixtures") == 3; }));
    ASSERT_TRUE(showing(smalla));

    // Closed: nothing is fetched; opening again reloads everything.
    smalla.in([] {
        mediator()->window()->dispatchEvent(std::make_shared<platform::CloseEvent>(Text(platform::CloseEvent::CLOSE)));
    });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return !mediator()->onScreen(); }); }));
    smalla.in([] { requestUpdate(1); });
    // A call that must not happen cannot be waited for, so a fixed time passes before the counts
    // are compared with their earlier values.
    smalla.advance(500);
    EXPECT_EQ(count("getFixture"), 3);
    EXPECT_EQ(count("getFixtures"), 3);
    pressFootball(smalla);
    ASSERT_TRUE(smalla.settle([&] { return count("getFixtures") == 4; }));
    ASSERT_TRUE(showing(smalla));
}

TEST_F(SportBetsEndToEndTest, MinimisedAndRestoredTheWindowReloads) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    pressFootball(smalla);
    ASSERT_TRUE(showing(smalla));
    smalla.in(
        [] { mediator()->window()->dispatchEvent(std::make_shared<platform::Event>(Text(KalvoWindow::MINIMIZE))); });
    ASSERT_TRUE(
        smalla.settle([&] { return smalla.in([] { return mediator()->entryInBar() && !mediator()->onScreen(); }); }));
    smalla.in([] {
        // The entry in the bar is the way back here, not the football button; the second
        // getFixtures shows that restoring loads anew.
        mediator()->minimizedItem()->dispatchEvent(std::make_shared<platform::Event>(Text(MinimizedItem::OPEN)));
    });
    ASSERT_TRUE(smalla.settle([&] { return count("getFixtures") == 2; }));
    ASSERT_TRUE(showing(smalla));
    smalla.in([] { EXPECT_FALSE(mediator()->entryInBar()); });
}

TEST_F(SportBetsEndToEndTest, AFailedDataCallDeletesTheContextAndTheButtonMakesANewOne) {
    world.script(SportBetService::destination, "getBets", 1, testing::WorldReply::failure("Server.Error", "down"));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    pressFootball(smalla);
    // The call is awaited first because a missing context alone does not tell a deleted one from
    // one not yet made.
    ASSERT_TRUE(smalla.settle([&] { return count("getBets") == 1; }));
    ASSERT_TRUE(smalla.settle([&] { return !smalla.hasContext(SmallWorld::kSportBetsContext); }));
    // The failed tips call stops the sequence, so the high score is never requested.
    EXPECT_EQ(count("getHighScore"), 0);
    // Only the first getBets is scripted to fail, so this second load completes; the two
    // getFixtures are one from each attempt.
    pressFootball(smalla);
    ASSERT_TRUE(showing(smalla));
    EXPECT_EQ(count("getFixtures"), 2);
}

}  // namespace
}  // namespace kalvo::app
