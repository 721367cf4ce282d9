/*
 * Plays complete game sessions between separate clients that reach each other only through the
 * test world's broker, and checks what each side ends up with. The fixture's start() brings a
 * client up in steps, waiting for the service repository before the controller joins and the user
 * channel connects. offer() and answer() then drive the two controllers, while sendRaw() sends
 * messages that a controller would not send by itself. State is read from the GameWatcher each
 * side holds, and since messages need time to arrive, run() moves the clients on until a condition
 * holds. The last test needs no client and checks the helpers for names, ids and versions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/RPCManager.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/room/Avatars.gen.h"
#include "framework/games/GamesClientClasses.gen.h"
#include "framework/games/controller/GameController.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/DualPlayerGameUtils.h"
#include "framework/games/model/GameWatcher.h"
#include "framework/games/model/GamesTypeBridges.h"
#include "framework/games/view/GameOfferPopup.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/Clients.h"
#include "support/client/RecordingNeighbours.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ProfileService.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo {
namespace {

using testing::TestWorld;
using W = GameWatcherEvent;

constexpr int32_t kSmalla = 1001;
constexpr int32_t kBobba = 1002;
constexpr int32_t kCetta = 1003;
constexpr const char* kGame = "RockPaperScissors";

// The GUI manager's windows, as the controller adds and removes them.
class Windows : public ControllerMediator, public IGuiManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("GuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Keeps the windows in the order they were added; the flag is ignored here and on removal.
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override { shown.push_back(window); }
    // Removes every entry for this window, and does nothing if it isn't listed.
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override { std::erase(shown, window); }
    std::vector<std::shared_ptr<KalvoWindow>> shown;
};

// One signed-on client with the game controller in "com.kalvo::GameController", its user channel
// connected over the test world's broker. The game's own declaration is an empty context, given
// at once.
struct Client : testing::RunningClient {
    // Sets up everything except the controller's own context, which startGames() adds later. The
    // remote-call manager must exist before the profile cache, which is built on it.
    Client(TestWorld& world, int32_t id) : RunningClient(world, id), id(id) {
        registerDomainTypeBridges(TypeBridges::of(runtime()));
        registerClientTypeBridges(TypeBridges::of(runtime()));
        registerGamesTypeBridges(TypeBridges::of(runtime()));
        registerGames(runtime());
        profile->setProfileId(static_cast<uint32_t>(id));
        // The friend, offer and blacklist collections start out empty but present, so a test can
        // add to the blacklist in place.
        profile->setSocialNetworkFriendInfos(std::make_shared<DictionaryCollection>(Text("profileId")));
        profile->setFriendshipOfferProfileIds(std::make_shared<ArrayCollection>());
        profile->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
        record->setProfile(profile);
        record->setProfileId(id);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(Text(contexts::User), Text(), {}, {host});
        // Of the bus calls only these two are asked for. They show up in log as lines such as "bus
        // setGameInfo null", beside the "denied" and "accepted" lines from startGames().
        usertest::recordBusCalls(*facade, log, {"setGameInfo", "receivedInteraction"});
        facade->createContext(Text(contexts::GuiManager), Text(), {}, {windows});
        rpc = RPCManager::create(Text(world.brokerUrls()), user, nullptr);
        facade->createContext(Text(contexts::RPCManager), Text(), {}, {rpc});
        rpc->setCredentials(Text(std::to_string(id)), Text("secret"));
        cache = ProfileHost::create(rpc, stage);
        facade->createContext(Text(contexts::ProfileManager), Text(), {}, {cache});
        giveGame();
    }
    ~Client() override {
        // Calls are switched off before anything is released. The profile cache then goes ahead of
        // the manager it was created with, and the facade follows once the hosts are let go.
        if (rpc) rpc->disableRPC();
        controller.reset();
        cache.reset();
        rpc.reset();
        facade.reset();
        repository.reset();
    }
    // The controller joins once the messaging manager is there, as at sign-on: before the user
    // channel connects.
    void startGames() {
        in([&] {
            facade->createContext(Text(contexts::GameController), Text(), {}, {controller});
            // Listening starts after createContext(), because the listeners hang on the facade the
            // controller has as a member of that context.
            listens.push_back(controller->facade()->addEventListener(Text(GameController::INVITATION_DENIED),
                                                                     [this](Event&) { log.push_back("denied"); }));
            listens.push_back(controller->facade()->addEventListener(Text(GameController::INVITATION_ACCEPTED),
                                                                     [this](Event&) { log.push_back("accepted"); }));
        });
    }
    void giveGame() {
        facade->getContextManager().addContextDefinition(
            std::make_shared<Context>(Text(std::string("com.kalvo.games::") + kGame), Text(), nullptr));
    }
    // Returns before the channel is up. Only a successful answer sets the flag, so after a failure
    // start() runs into its time limit.
    void connect() {
        in([&] {
            IMessagingManager::Stub(Contexts::get(contexts::RPCManager))
                .connectUser(makeResponder([this](const Value&) { connected = true; }));
        });
    }
    // Null when no session is open. A test that wants to read a session's end state must therefore
    // fetch the watcher earlier and keep it.
    std::shared_ptr<GameWatcher> watcher() {
        return in([&] { return controller->currentGameWatcher(); });
    }
    std::shared_ptr<GameOfferPopup> popUp() {
        return in([&] { return controller->popUp(); });
    }
    // Compares whole lines, so an expected bus call has to be spelled out with all its arguments.
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Sends a raw game-session message to `to`, as a client of its own making.
    void sendRaw(int32_t to, const char* kind, const Text& offerId, const char* reason = nullptr) {
        // Goes straight to the messaging service and past the sender's controller, so the sender
        // needs no session of its own and its own state stays as it was. The reason header is left
        // out when no reason is given. Delivery isn't reported, so callers have to wait for the
        // effect.
        in([&] {
            auto message = std::make_shared<platform::AsyncMessage>();
            message->setHeader("KalvoType", Value(Text(GameController::GAME_TYPE)));
            message->setHeader("GameMessageType", Value(Text(kind)));
            message->setHeader("offerId", Value(offerId));
            if (reason) message->setHeader("reason", Value(Text(reason)));
            IMessagingManager::Stub(Contexts::get(contexts::RPCManager))
                .sendToUser(to, message, std::make_shared<FireAndForgetResponder>());
        });
    }

    int32_t id;
    // Must stay ahead of user, whose initialiser takes this record; members are initialised in the
    // order of their declaration.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    std::shared_ptr<GameController> controller = std::make_shared<GameController>();
    std::shared_ptr<RPCManager> rpc;
    std::shared_ptr<ProfileHost> cache;
    std::vector<std::string> log;
    std::vector<platform::Subscription> listens;
    bool connected = false;
};

class GameControllerEndToEndTest : public ::testing::Test {
protected:
    // The world is declared before profiles, so it is already built when the service takes it.
    GameControllerEndToEndTest() : profiles(world) { world.addListener("s1.kalvo.test"); }
    ~GameControllerEndToEndTest() override {
        // Closes the connections first and then gives the clients three steps of 1000 ms to
        // notice, while the clients and the world are both still there.
        for (const auto& host : world.hosts()) world.stopListener(host);
        for (int i = 0; i < 3; ++i) clients.advance(1000);
    }
    Client& start(int32_t id) {
        Client& c = clients.start<Client>(world, id);
        // These are EXPECTs because an ASSERT returns without a value and can't be used in a
        // function that returns a reference. After a failure the next steps still run.
        EXPECT_TRUE(run([&] { return c.rpc->serviceRepository() != nullptr; }));
        c.startGames();
        c.connect();
        EXPECT_TRUE(run([&] { return c.connected; }));
        return c;
    }
    // Returns false if the condition doesn't hold within maxMs, so callers check the result.
    bool run(const std::function<bool()>& pred, int64_t maxMs = 20000) { return clients.runUntil(pred, maxMs); }
    // Tells two cases apart: "-" means there is no watcher, an empty string means a watcher whose
    // offer has had no answer yet.
    static std::string state(const std::shared_ptr<GameWatcher>& w) { return w ? w->state().str() : "-"; }
    // Runs in the inviter's client. An error the controller throws reaches the test, which relies
    // on it to check for a second offer during a session.
    std::shared_ptr<GameWatcher> offer(Client& from, Client& to, const char* game = kGame) {
        return from.in([&] { return from.controller->offerGame(to.id, Text(game)); });
    }
    // Waits for the invitation window at `to` and answers it.
    void answer(Client& to, const char* answer) {
        // The invitation travels over the broker, so the window has to be awaited. If it never
        // comes, only this helper returns and the test goes on.
        ASSERT_TRUE(run([&] { return to.popUp() != nullptr; }));
        to.in([&] { to.popUp()->answer(answer); });
    }

    TestWorld world;
    testing::ProfileService profiles;
    testing::Clients clients;
};

// Accepted: both sides make the session's game context holding the watcher, and run once both
// are initialised; what the inviter sent before the other's game ran waits for it, oldest first.
TEST_F(GameControllerEndToEndTest, AnAcceptedOfferRunsOnBothSidesWithOneGameContextEach) {
    Client& smalla = start(kSmalla);
    Client& bobba = start(kBobba);
    auto mine = offer(smalla, bobba);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->iInitiated);
    EXPECT_THROW(offer(smalla, bobba), Error) << "one session at a time";
    ASSERT_TRUE(run([&] { return bobba.popUp() != nullptr; }));
    EXPECT_EQ(bobba.in([&] { return bobba.popUp()->timerTimeLeft(); }), 10);
    EXPECT_EQ(bobba.in([&] { return bobba.windows->shown.size(); }), 1u);
    EXPECT_EQ(bobba.in([&] { return bobba.popUp()->requesterId; }), kSmalla);
    // Taken while the session is open. The controller drops its watcher at the end, but this share
    // keeps the state readable.
    auto theirs = bobba.watcher();
    ASSERT_TRUE(theirs);
    EXPECT_FALSE(theirs->iInitiated);
    EXPECT_EQ(theirs->offerId, mine->offerId);
    EXPECT_EQ(theirs->opponent, kSmalla);

    bobba.in([&] { bobba.popUp()->answer(GameOfferPopup::ACCEPT); });
    // Needs no wait, because the window is removed within the answer() call itself.
    EXPECT_TRUE(bobba.windows->shown.empty()) << "the window goes with the answer";
    ASSERT_TRUE(run([&] { return state(mine) == W::STATE_RUNNING && state(theirs) == W::STATE_RUNNING; }))
        << state(mine) << " " << state(theirs);
    EXPECT_TRUE(smalla.logged("accepted"));
    // Named after the controller context's URI.
    const std::string name =
        smalla.in([&] { return smalla.controller->facade()->getContextUri().str(); }) + "::Game" + mine->offerId.str();
    // The same name is expected on both sides, as both watchers carry the same offer id.
    for (Client* c : {&smalla, &bobba}) {
        auto watcher = c->watcher();
        c->in([&] {
            auto context = c->controller->currentGameContext();
            ASSERT_TRUE(context);
            EXPECT_EQ(context->getContext().str(), name);
            EXPECT_EQ(context->retrieveProxy(Text("GameWatcher")), watcher);
        });
        EXPECT_TRUE(c->logged("bus setGameInfo [object GameInfo]")) << c->id;
    }

    // A game message keeps its own headers and waits until the game reads it.
    smalla.in([&] {
        auto headers = makeObject();
        headers->set(Text("gameMessageSubType"), Value(Text("playerReady")));
        smalla.controller->sendMessage(Value(Text("first")), Value(headers));
        smalla.controller->sendMessage(Value(Text("second")), Value(headers));
    });
    // Waits for both messages before taking them. The game's context here is empty, so nothing
    // else reads the queue in the meantime.
    ASSERT_TRUE(run([&] { return theirs->queuedMessages() == 2; }));
    auto messages = bobba.in([&] { return theirs->takeMessages(); });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->body.asText().str(), "first");
    EXPECT_EQ(messages[1]->body.asText().str(), "second");
    EXPECT_EQ(platform::toDisplayText(messages[0]->header("gameMessageSubType")).str(), "playerReady");

    // A normal end: the window stays with its context; the room hears of the interaction.
    smalla.in([&] { smalla.controller->finish(); });
    // Checked at once, since finish() ends the inviter's own side without waiting for the
    // opponent.
    EXPECT_EQ(state(mine), W::STATE_FINISHED);
    EXPECT_FALSE(smalla.watcher());
    EXPECT_TRUE(smalla.in([&] { return smalla.facade->contextExists(Text(name)); }));
    // The line names the opponent and the game: "bus receivedInteraction 1002 RockPaperScissors".
    EXPECT_TRUE(smalla.logged("bus receivedInteraction " + std::to_string(kBobba) + " " + kGame));
    EXPECT_TRUE(smalla.logged("bus setGameInfo null"));
    // A new session may start at once, beside the finished game's window.
    smalla.in([&] { smalla.controller->enable(); });
    EXPECT_NO_THROW(offer(smalla, bobba));
}

// Unanswered, the invitation counts 10 down to 0 and ends both sides; early "GameInitialized"
// waits for the own context, which here completes late.
TEST_F(GameControllerEndToEndTest, AnUnansweredInvitationTimesOutOnBothSides) {
    Client& smalla = start(kSmalla);
    Client& bobba = start(kBobba);
    auto mine = offer(smalla, bobba);
    ASSERT_TRUE(run([&] { return bobba.popUp() != nullptr; }));
    // Held here because the controller lets go of its window when the time is up.
    auto popUp = bobba.popUp();
    std::vector<int32_t> shown;
    // Ten steps of one second. The first nine leave 9 down to 1 on the window; the tenth closes
    // it, so no 0 is recorded.
    for (int second = 0; second < 10 && bobba.popUp(); ++second) {
        clients.advance(1000);
        // Asks again after the step, since that step may be the one that closed the window.
        if (bobba.popUp()) shown.push_back(bobba.in([&] { return popUp->timerTimeLeft(); }));
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The inviter learns of the timeout through a message, so its state needs a wait, while the
    // invited side can be checked directly afterwards.
    ASSERT_TRUE(run([&] { return state(mine) == W::STATE_TIMEOUT; })) << state(mine);
    EXPECT_FALSE(bobba.popUp());
    EXPECT_TRUE(bobba.windows->shown.empty());
    EXPECT_FALSE(bobba.watcher());
    EXPECT_FALSE(smalla.watcher());
}

// "GameInitialized" may overtake "GameAccepted": the inviter runs only once its own game context
// stands as well.
TEST_F(GameControllerEndToEndTest, TheRunningStateWaitsForTheLaterOfTheOwnContextAndTheOpponent) {
    Client& smalla = start(kSmalla);
    Client& bobba = start(kBobba);
    auto mine = offer(smalla, bobba);
    ASSERT_TRUE(run([&] { return bobba.popUp() != nullptr; }));
    // The invited side never answers its window. Both messages are sent by hand, which lets the
    // test choose their order.
    bobba.sendRaw(kSmalla, GameController::GAME_INITIALIZED, mine->offerId);
    // A fixed wait, because the test expects nothing to happen and so has no condition to wait
    // for.
    clients.advance(2000);
    EXPECT_EQ(state(mine), "") << "no answer yet";
    EXPECT_FALSE(smalla.in([&] { return smalla.controller->currentGameContext() != nullptr; }));
    bobba.sendRaw(kSmalla, GameController::GAME_ACCEPTED, mine->offerId);
    // Nothing more is sent after the acceptance, so the early message must have been remembered:
    // the session runs as soon as the inviter's own context stands.
    ASSERT_TRUE(run([&] { return state(mine) == W::STATE_RUNNING; })) << state(mine);
    EXPECT_TRUE(smalla.in([&] { return smalla.controller->currentGameContext() != nullptr; }));
}

// Offers the invited client cannot take, in the order of the checks: each a cancel with its
// reason (none for a blacklisted sender), and no window.
TEST_F(GameControllerEndToEndTest, RefusedOffersAnswerWithTheirReasonAndShowNothing) {
    Client& smalla = start(kSmalla);
    Client& bobba = start(kBobba);
    Client& cetta = start(kCetta);
    // before brings about the cause of the refusal and after takes it away again, so that each row
    // meets one cause only.
    struct Case {
        const char* what;
        std::function<void()> before;
        const char* game;
        const char* expected;  // the inviter's end state; "" for no answer
        std::function<void()> after;
    };
    // The reasons don't follow the row names word for word: an unknown game is answered with
    // STATE_REJECTED_BLACKLIST, while a sender who is on the blacklist gets no answer at all.
    const Case cases[] = {
        {"busy with an own unanswered offer", [&] { offer(bobba, cetta); }, kGame, W::STATE_REJECTED_IN_GAME,
         [&] { bobba.in([&] { bobba.controller->cancel(); }); }},
        {"paused", [&] { bobba.in([&] { bobba.controller->disable(); }); }, kGame, W::STATE_DISABLED,
         [&] { bobba.in([&] { bobba.controller->enable(); }); }},
        {"a game this client does not know", [] {}, "Chess", W::STATE_REJECTED_BLACKLIST, [] {}},
        {"a runtime too old", [&] { bobba.in([&] { bobba.controller->setRuntimeVersion(Text("WIN 8,0,0,1")); }); },
         kGame, W::STATE_INSUFFICIENT_VERSION,
         [&] { bobba.in([&] { bobba.controller->setRuntimeVersion(Text("WIN 9,0,0,1")); }); }},
        {"a blacklisted sender",
         [&] { bobba.in([&] { bobba.profile->blacklistedProfileIds()->addItem(Value(kSmalla)); }); }, kGame, "",
         [&] { bobba.in([&] { bobba.profile->blacklistedProfileIds()->removeAll(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Cleared after before() and ahead of the offer, so a "denied" line found below belongs to
        // this row.
        bobba.log.clear();
        auto mine = offer(smalla, bobba, c.game);
        // An empty expected state means silence, which can only be shown by letting a fixed time
        // pass.
        if (*c.expected) {
            ASSERT_TRUE(run([&] { return !state(mine).empty(); })) << state(mine);
            EXPECT_EQ(state(mine), c.expected);
        } else {
            clients.advance(2000);
            EXPECT_EQ(state(mine), "") << "no answer";
            // The unanswered offer is still open at the inviter and would make the next offer()
            // throw.
            smalla.in([&] { smalla.controller->cancel(); });
        }
        EXPECT_FALSE(bobba.popUp());
        // Only the paused client reports the refused invitation to its own side; in the other rows
        // the log must stay without that line.
        EXPECT_EQ(bobba.logged("denied"), std::string(c.expected) == W::STATE_DISABLED);
        c.after();
        // Gives the messages from after() time to arrive, such as the cancel of the offer to the
        // third client in the first row.
        clients.advance(500);
    }
    // With every cause gone, the next offer shows the window (a runtime of major 9 suffices).
    offer(smalla, bobba);
    ASSERT_TRUE(run([&] { return bobba.popUp() != nullptr; }));
}

TEST_F(GameControllerEndToEndTest, DeclineAndPauseRefusesOffersForHalfAnHour) {
    Client& smalla = start(kSmalla);
    Client& bobba = start(kBobba);
    auto first = offer(smalla, bobba);
    answer(bobba, GameOfferPopup::DECLINE_AND_PAUSE);
    // The inviter sees the same state as for an offer made during the pause. A plain DECLINE, at
    // the end of this test, gives STATE_REJECTED instead.
    ASSERT_TRUE(run([&] { return state(first) == W::STATE_DISABLED; })) << state(first);
    EXPECT_TRUE(bobba.logged("denied"));
    EXPECT_TRUE(bobba.in([&] { return bobba.controller->paused(); }));
    // A minute before the end (the steps themselves take some clock time).
    clients.advance(GameController::PAUSE_MS - 60000, 5000);
    auto second = offer(smalla, bobba);
    ASSERT_TRUE(run([&] { return state(second) == W::STATE_DISABLED; })) << state(second);
    // With about 60000 ms left before this step, 66000 ms leads roughly 6000 ms past the end of
    // the pause. That the third offer gets through also shows that the refused second one didn't
    // start the pause anew.
    clients.advance(66000, 5000);
    auto third = offer(smalla, bobba);
    ASSERT_TRUE(run([&] { return bobba.popUp() != nullptr; })) << "the pause has lapsed";
    answer(bobba, GameOfferPopup::DECLINE);
    ASSERT_TRUE(run([&] { return state(third) == W::STATE_REJECTED; })) << state(third);
}

// Only the opponent speaks in a session, and only the reasons a peer may send end it so.
TEST_F(GameControllerEndToEndTest, AThirdUsersMessagesChangeNothingAndAFinishedReasonCountsAsACancel) {
    Client& smalla = start(kSmalla);
    Client& bobba = start(kBobba);
    Client& cetta = start(kCetta);
    auto mine = offer(smalla, bobba);
    answer(bobba, GameOfferPopup::ACCEPT);
    ASSERT_TRUE(run([&] { return state(mine) == W::STATE_RUNNING; }));
    // The first two messages carry the right offer id but come from the wrong user; the third
    // comes from the opponent but names another offer. Both the sender and the id have to match.
    cetta.sendRaw(kSmalla, GameController::GAME_MESSAGE, mine->offerId);
    cetta.sendRaw(kSmalla, GameController::GAME_CANCEL, mine->offerId, W::STATE_REJECTED);
    bobba.sendRaw(kSmalla, GameController::GAME_CANCEL, Text("another-offer"), W::STATE_REJECTED);
    clients.advance(2000);
    EXPECT_EQ(state(mine), W::STATE_RUNNING);
    // The state alone wouldn't show that the stranger's game message was dropped, so the queue is
    // checked too.
    EXPECT_EQ(mine->queuedMessages(), 0u);
    // A peer declaring the game finished would count a won game: it is a cancel.
    bobba.sendRaw(kSmalla, GameController::GAME_CANCEL, mine->offerId, W::STATE_FINISHED);
    ASSERT_TRUE(run([&] { return state(mine) == W::STATE_CANCELED; })) << state(mine);
    EXPECT_FALSE(smalla.watcher());
    // Nobody took charge of the end: the controller deleted the game context.
    // Named after the controller context's URI.
    const std::string name =
        smalla.in([&] { return smalla.controller->facade()->getContextUri().str(); }) + "::Game" + mine->offerId.str();
    // The opposite of a normal end through finish(), after which the game context stays.
    EXPECT_FALSE(smalla.in([&] { return smalla.facade->contextExists(Text(name)); }));
}

// Once accepted, a session ends only as a game ends: a reason that refuses an offer, sent by the
// peer or asked for at home, is a cancel on both sides.
TEST_F(GameControllerEndToEndTest, AnOffersRefusalAfterTheAnswerIsACancel) {
    Client& smalla = start(kSmalla);
    Client& bobba = start(kBobba);
    // The first five rows send the reason as the opponent's message. The last two call reject()
    // and disable() on the inviter's own controller.
    const struct {
        const char* reason;
        bool fromPeer;
    } cases[] = {{W::STATE_REJECTED, true},
                 {W::STATE_DISABLED, true},
                 {W::STATE_REJECTED_IN_GAME, true},
                 {W::STATE_REJECTED_BLACKLIST, true},
                 {W::STATE_INSUFFICIENT_VERSION, true},
                 {W::STATE_REJECTED, false},
                 {W::STATE_DISABLED, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reason) + (c.fromPeer ? " from the peer" : " at home"));
        auto mine = offer(smalla, bobba);
        answer(bobba, GameOfferPopup::ACCEPT);
        // Fetched now because the invited side's controller has no watcher left after the end, and
        // the state is still read then.
        auto theirs = bobba.watcher();
        ASSERT_TRUE(run([&] { return state(mine) == W::STATE_RUNNING && state(theirs) == W::STATE_RUNNING; }));
        if (c.fromPeer) {
            bobba.sendRaw(kSmalla, GameController::GAME_CANCEL, mine->offerId, c.reason);
            ASSERT_TRUE(run([&] { return state(mine) != W::STATE_RUNNING; }));
            // The raw cancel went past this client's controller, whose session therefore has to be
            // ended separately before the next round.
            bobba.in([&] { bobba.controller->cancel(); });
        } else {
            smalla.in([&] {
                // Wrapping one side in a string_view compares the text; two plain pointers would
                // be compared by address.
                if (std::string_view(c.reason) == W::STATE_REJECTED)
                    smalla.controller->reject();
                else
                    smalla.controller->disable();
            });
            ASSERT_TRUE(run([&] { return state(theirs) != W::STATE_RUNNING; }));
            EXPECT_EQ(state(theirs), W::STATE_CANCELED) << "the peer is told of a cancel";
            // Lifts the pause that disable() sets. It also runs after reject(), where there is
            // none to lift.
            smalla.in([&] { smalla.controller->enable(); });
        }
        EXPECT_EQ(state(mine), W::STATE_CANCELED);
        // Both sides must be free again, since an offer made during an open session throws.
        ASSERT_TRUE(run([&] { return !smalla.watcher() && !bobba.watcher(); }));
    }
}

// "Withdraw" ends the own offer only while it waits for its answer.
TEST_F(GameControllerEndToEndTest, AWithdrawnOfferEndsOnlyWhileItWaitsForItsAnswer) {
    Client& smalla = start(kSmalla);
    Client& bobba = start(kBobba);
    auto first = offer(smalla, bobba);
    ASSERT_TRUE(run([&] { return bobba.popUp() != nullptr; }));
    smalla.in([&] { smalla.controller->withdraw(first); });
    // The invited side loses its window and its watcher through a message, so all three conditions
    // are awaited together.
    ASSERT_TRUE(run([&] { return state(first) == W::STATE_CANCELED && !bobba.popUp() && !bobba.watcher(); }));
    // Answered, the offer is a game: neither it nor the older offer ends it.
    auto second = offer(smalla, bobba);
    answer(bobba, GameOfferPopup::ACCEPT);
    auto theirs = bobba.watcher();
    ASSERT_TRUE(run([&] { return state(second) == W::STATE_RUNNING && state(theirs) == W::STATE_RUNNING; }));
    // Three calls that must do nothing: an offer already answered, one that ended earlier, and
    // null.
    smalla.in([&] {
        smalla.controller->withdraw(second);
        smalla.controller->withdraw(first);
        smalla.controller->withdraw(nullptr);
    });
    clients.advance(2000);
    EXPECT_EQ(state(second), W::STATE_RUNNING);
    EXPECT_EQ(state(theirs), W::STATE_RUNNING);
}

// Names must match exactly, including case, and a path in front of a known name is refused. An
// offer id becomes part of the game context's name, in which "::" separates the parts, so "a::b"
// is no valid id; neither is an empty one or one of 65 characters.
TEST(DualPlayerGameUtils, NamesIdsAndVersions) {
    EXPECT_TRUE(DualPlayerGameUtils::isPlayable("RockPaperScissors"));
    EXPECT_TRUE(DualPlayerGameUtils::isPlayable("PenaltyGame"));
    EXPECT_FALSE(DualPlayerGameUtils::isPlayable("rockpaperscissors"));
    EXPECT_FALSE(DualPlayerGameUtils::isPlayable("../RockPaperScissors"));
    EXPECT_TRUE(DualPlayerGameUtils::isValidOfferId("0A1B-22"));
    EXPECT_FALSE(DualPlayerGameUtils::isValidOfferId(""));
    EXPECT_FALSE(DualPlayerGameUtils::isValidOfferId("a::b"));
    EXPECT_FALSE(DualPlayerGameUtils::isValidOfferId(std::string(65, 'a')));
    // The major version is the number between the platform word and the first comma, so "LNX
    // 11,2,202,235" gives 11. Without a number there, or without the platform word as in "11,2",
    // the result is nullopt and not 0.
    EXPECT_EQ(DualPlayerGameUtils::majorVersionOf("WIN 8,0,0,1"), 8);
    EXPECT_EQ(DualPlayerGameUtils::majorVersionOf("LNX 11,2,202,235"), 11);
    EXPECT_EQ(DualPlayerGameUtils::majorVersionOf("WIN x,0"), std::nullopt);
    EXPECT_EQ(DualPlayerGameUtils::majorVersionOf("11,2"), std::nullopt);
    // The client's own version string has to pass through the same parser, which ties its format
    // to the constant.
    EXPECT_EQ(DualPlayerGameUtils::majorVersionOf(DualPlayerGameUtils::runtimeVersion().view()), kRuntimeMajorVersion);
}

}  // namespace
}  // namespace kalvo
