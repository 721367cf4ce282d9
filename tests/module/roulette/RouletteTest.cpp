/*
 * Runs the roulette context against recording neighbours and plays the server's part by hand. A
 * typical test opens a table, has the user reported in its room, answers the recorded enter
 * request and pushes results to the handlers registered for the room. The effects are read from
 * the call log, the recorded requests, the proxy and the texts shown by the mock field. Tests
 * advance the loop themselves, so the delay between a result and the visible win can be checked to
 * the millisecond. Leaving the room or a failed enter deletes the context, and makeContext builds
 * the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/Privilege.gen.h"
#include "module/roulette/PlayingField_Adapter.h"
#include "module/roulette/Roulette.texts.h"
#include "module/roulette/RouletteController.h"
#include "module/roulette/RouletteGameFieldWrapper.h"
#include "module/roulette/RouletteMediator.h"
#include "module/roulette/RouletteMockView.h"
#include "module/roulette/RouletteProxy.h"
#include "module/roulette/RouletteWindow.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/CasinoNeighbours.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo {
namespace {

using testing::CasinoBus;
using testing::CasinoRpc;
using testing::CasinoUser;

// The room id is also part of other names: the room's avatar context ends in it, and requests go
// to "RouletteService(1-3100-0)".
constexpr const char* kTableRoom = "1-3100-0";
constexpr const char* kContext = "com.kalvo.games::Roulette";

// When testMode is false the isTestMode key is left out and not set to 0. The opening then depends
// on the table's own field, which addFieldPart() supplies.
std::shared_ptr<Object> settings(const char* currency = "coins", bool testMode = true) {
    auto s = makeObject();
    s->set(Text("minStake"), Value(10));
    s->set(Text("maxStake"), Value(500));
    s->set(Text("currency"), Value(Text(currency)));
    if (testMode) s->set(Text("isTestMode"), Value(1));
    return s;
}

// Profile ids become text keys, while the amounts stay raw Values so that a test can also send a
// negative number, a text or null. The KalvoType header is what push() uses to find the handler.
std::shared_ptr<platform::AsyncMessage> winMessage(int32_t number, std::vector<std::pair<std::string, Value>> wins,
                                                   double nextRound) {
    auto body = std::make_shared<RouletteWinMessage>();
    body->setWinNumber(number);
    auto amounts = makeObject();
    for (auto& [id, amount] : wins) amounts->set(Text(id), amount);
    body->setWinAmountByProfileId(amounts);
    body->setNextRoundId(nextRound);
    auto m = std::make_shared<platform::AsyncMessage>();
    m->setHeader("KalvoType", Value(Text(RouletteMediator::WIN_MESSAGE)));
    m->body = Value(std::static_pointer_cast<Object>(body));
    return m;
}

// The roulette context as its declaration makes it (state, controller, mediator) with the casino's
// neighbours (the user with 1000 coins, a developer holding "SHOW_DEBUG_INFO", last reported online
// in another room), the error manager and the table room's avatar controller.
class RouletteTest : public testing::CasinoTest {
protected:
    // lastOnlineRoom names another room, so open() alone does not enter the table; tests that want
    // it entered at once set kTableRoom first. The text bundle is added before makeContext(),
    // since the minimized item has its title as soon as the context exists.
    RouletteTest() : CasinoTest(1000) {
        user->lastOnlineRoom = Text("1-9999-0");
        grant({"SHOW_DEBUG_INFO"});
        addNeighbours();
        facade->createContext(contexts::ErrorManager, Text(), {}, {errors});
        facade->createContext(Text(std::string(contexts::WorldRoom) + kTableRoom), Text(), {}, {avatars});
        auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text(texts::roulette::BUNDLE));
        bundle->set(Text(texts::roulette::keys::windowTitle), Value(Text("Roulette table")));
        platform::ResourceManager::of(runtime).addResourceBundle(bundle);
        makeContext();
    }
    // Called again after a context has been deleted, and makes new objects so that nothing from
    // the old proxy carries over. The notifier is shared by all contexts of a test, so its
    // listeners and the recorded notices are reset together.
    void makeContext() {
        proxy = std::make_shared<RouletteProxy>();
        controller = std::make_shared<RouletteController>();
        mediator = std::make_shared<RouletteMediator>();
        facade->createContext(Text(kContext), Text(), {proxy}, {controller, mediator});
        notices.clear();
        noticeSubs.clear();
        // The listener captures type by value, since the loop variable is gone by the time an
        // event arrives.
        for (const char* type : {RouletteMediator::ROULETTE_READY, RouletteMediator::ROUND_END})
            noticeSubs.push_back(
                notifier->addEventListener(Text(type), [this, type](platform::Event&) { notices.push_back(type); }));
    }
    // The user's privileges in the table's room, replacing the earlier ones.
    void grant(std::vector<const char*> names) {
        // grant({}) sets an empty list, which takes away the developer privilege given by the
        // constructor.
        auto privileges = std::make_shared<ArrayCollection>();
        for (const char* name : names) privileges->addItem(Value(std::make_shared<Privilege>(Text(name))));
        user->record->setPrivileges(privileges);
    }
    // The table's second part loads a clip that names the table's own field.
    void addFieldPart() {
        // The clip below is a plain Sprite that only carries the field's name. The class
        // registered here is what the mediator's field turns out to be.
        runtime.classes().registerClass(PlayingField_Adapter::classInfoStatic());
        auto part = std::make_shared<platform::Sprite>();
        auto clip = std::make_shared<platform::Sprite>();
        clip->setName(Text(RouletteMediator::GAME_FIELD_NAME));
        part->addChild(clip);
        // An empty child comes first, so the search has to go past it and one level down into the
        // second child to find the named clip.
        table->addChild(std::make_shared<platform::Sprite>());
        table->addChild(part);
    }
    void open(std::shared_ptr<Object> s = settings()) {
        Contexts::get(kContext)->as<IRoulette>().openRouletteWindow(Text(kTableRoom), Value(s), table, notifier);
    }
    // Calls the context directly and not through the bus, so a room can be reported even after the
    // bus interest is gone.
    void online(const char* room) { Contexts::get(kContext)->call("updateOnlineStateCalled", {Value(Text(room))}); }
    // Answers the last enter request with a history, a round and bet levels.
    void answerEnter(std::vector<int32_t> history = {4, 8, 15}, double roundId = 7) {
        auto status = std::make_shared<RouletteStatus>();
        auto list = makeArray();
        for (const int32_t n : history) list->push(Value(n));
        status->setHistory(list);
        status->setRoundId(roundId);
        status->setRoundSecondsLeft(20);
        auto levels = makeObject();
        // The level belongs to profile 43, another player; the user's own amounts are booked under
        // 42.
        levels->set(Text("43"), Value(std::make_shared<BetLevel>(Text("TWO"))));
        status->setBetLevelByProfileId(levels);
        // back() needs a recorded enter request, so the user must have been reported in the
        // table's room before this is called.
        rpc->of("enter").back().responder->result(
            Value(std::make_shared<ResultEvent>(Value(std::static_pointer_cast<Object>(status)), nullptr, nullptr)));
    }
    // Offers the message to the handlers of each room and does nothing where none is registered
    // for its type, so a push before entering or after leaving has no effect by itself.
    void push(const std::shared_ptr<platform::AsyncMessage>& message) {
        const Text type = message->header("KalvoType").asText();
        for (const auto& [room, handlers] : rpc->roomHandlers)
            if (auto fn = MessageHandlerDescriptor::handlerOf(handlers->get(type.view()))) {
                const Value args[] = {Value(std::make_shared<platform::MessageEvent>(Text("message"), message))};
                fn->call(Args(args, 1));
            }
    }
    void pushNoMoreBets() {
        auto m = std::make_shared<platform::AsyncMessage>();
        m->setHeader("KalvoType", Value(Text(RouletteMediator::NO_MORE_BETS_MESSAGE)));
        push(m);
    }
    // Null when the mediator shows something other than the mock field; the test mode cases use
    // this to tell the two fields apart.
    std::shared_ptr<RouletteMockView> field() const {
        return std::dynamic_pointer_cast<RouletteMockView>(mediator->fieldView());
    }
    void fail(const testing::RecordingRPCManager::Call& call) {
        call.responder->fault(Value(std::make_shared<FaultEvent>(
            std::make_shared<Fault>(Text("Server.Processing"), Text("refused")), nullptr, nullptr)));
    }
    // The result is null: for a bet, the arrival of a reply is the acceptance and no payload is
    // needed.
    void reply(const testing::RecordingRPCManager::Call& call) {
        call.responder->result(Value(std::make_shared<ResultEvent>(Value::null(), nullptr, nullptr)));
    }
    bool contextAlive() const { return Contexts::available(kContext) != nullptr; }

    // This recorder and the next write to the fixture's common log, so showErrorText and the
    // avatar calls are counted beside the window calls.
    std::shared_ptr<testing::RecordingMember<IErrorManager>> errors =
        std::make_shared<testing::RecordingMember<IErrorManager>>("ErrorManager", log);
    std::shared_ptr<testing::RecordingMember<IAvatarController>> avatars =
        std::make_shared<testing::RecordingMember<IAvatarController>>("AvatarController", log);
    // These pointers keep the three objects alive after their context is deleted, so a test can
    // still read them until makeContext() replaces them.
    std::shared_ptr<RouletteProxy> proxy;
    std::shared_ptr<RouletteController> controller;
    std::shared_ptr<RouletteMediator> mediator;
    // One table serves all contexts of a test, so addFieldPart() is called once even where the
    // context is made several times.
    std::shared_ptr<platform::Sprite> table = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::EventDispatcher> notifier = std::make_shared<platform::EventDispatcher>();
    std::vector<std::string> notices;
    std::vector<Subscription> noticeSubs;
};

TEST_F(RouletteTest, TheTableIsEnteredOnceTheUserIsReportedInItsRoom) {
    open();
    // The window is added at opening, while the enter request waits for the report of the right
    // room.
    EXPECT_EQ(log->count("addWindow"), 1u);
    EXPECT_TRUE(rpc->of("enter").empty());
    online("1-9999-0");
    EXPECT_TRUE(rpc->of("enter").empty());
    online(kTableRoom);
    ASSERT_EQ(rpc->of("enter").size(), 1u);
    EXPECT_EQ(rpc->of("enter")[0].destination, std::string("RouletteService(") + kTableRoom + ")");
    // The interest in online reports ends with the entering; the repeated report below must not
    // send a second request.
    EXPECT_FALSE(bus->interested("updateOnlineStateCalled"));
    online(kTableRoom);
    EXPECT_EQ(rpc->of("enter").size(), 1u);
    // A second opening changes nothing.
    open(settings("dimes"));
    // The second opening asked for dimes, yet the coins of the first one stay and no further
    // window is added.
    EXPECT_EQ(log->count("addWindow"), 1u);
    EXPECT_EQ(proxy->currency.str(), "coins");
}

TEST_F(RouletteTest, TheMinimizedTableIsTitledFromTheRuntimesRouletteTexts) {
    // No table has been opened here: the item and its label come with the context.
    ASSERT_NE(mediator->minimizedItem(), nullptr);
    EXPECT_EQ(mediator->minimizedItem()->label, Text("Roulette table"));
}

TEST_F(RouletteTest, AnUpdateAlreadyForTheTablesRoomEntersAtOnce) {
    // The room is already known when open() runs, so the request needs no online report and no bus
    // interest is left behind.
    user->lastOnlineRoom = Text(kTableRoom);
    open();
    EXPECT_EQ(rpc->of("enter").size(), 1u);
    EXPECT_FALSE(bus->interested("updateOnlineStateCalled"));
}

TEST_F(RouletteTest, TheEnterReplySetsTheFieldLastAndAnEarlierResultFollowsIt) {
    user->lastOnlineRoom = Text(kTableRoom);
    open();
    // Two results arrive before the enter reply. The later one, 17 with round 9, is kept and shown
    // after the reply; the 3 is gone.
    push(winMessage(3, {}, 5));
    push(winMessage(17, {{"42", Value(100)}}, 9));
    pushNoMoreBets();  // before the reply: dropped
    EXPECT_TRUE(notices.empty());
    answerEnter({4, 8, 15}, 7);
    // The table is announced before the result that was waiting, so a listener hears of the table
    // first.
    EXPECT_EQ(notices, (std::vector<std::string>{"rouletteReady", "roundEnd"}));
    EXPECT_EQ(field()->shown("initAll: "), "true");
    EXPECT_EQ(field()->shown("minStake: "), "10");
    EXPECT_EQ(field()->shown("firstRoundSeconds: "), "20");
    EXPECT_EQ(field()->shown("winDelay: "), std::to_string(RouletteSetUp::wheelSeconds));
    // The text gives the number and then the user's own amount, here the 100 booked under 42.
    EXPECT_EQ(field()->shown("result: "), "17 / 100");
    // Only the last early result, appended like any other; the round id only grows.
    auto history = Contexts::get(kContext)->as<IRoulette>().getRouletteHistory();
    // The reply's 4, 8, 15 gain 17 at the end and lose the 4 at the front, which leaves 8, 15, 17.
    ASSERT_EQ(history->length(), 3u);
    EXPECT_EQ(platform::toInt32(history->items()[2]), 17);
    EXPECT_EQ(platform::toInt32(history->items()[0]), 8);
    // The reply said 7 and the early result 9, so 9 stands. The later message with 4 does not
    // lower it, though its number 1 still becomes the last win number.
    EXPECT_EQ(*proxy->roundId, 9);
    push(winMessage(1, {}, 4));
    EXPECT_EQ(*proxy->roundId, 9);
    EXPECT_EQ(Contexts::get(kContext)->as<IRoulette>().getLastWinNumber(), 1);
    EXPECT_EQ(log->of("displayRouletteBetLevels").size(), 1u);
}

TEST_F(RouletteTest, AWinShowsInTheBalanceOnlyOnceTheWheelHasStopped) {
    user->lastOnlineRoom = Text(kTableRoom);
    open();
    answerEnter();
    // The server books the win with the result.
    user->record->setBalance(1100);
    push(winMessage(17, {{"42", Value(100)}, {"43", Value(50)}}, 8));
    // The record already holds 1100, but the user's win is held back: 1100 - 100 = 1000. The 50
    // belongs to profile 43 and plays no part.
    EXPECT_EQ(user->shownBalance(), 1000);
    EXPECT_EQ(proxy->lastWinnerProfileIds, (std::vector<int32_t>{42, 43}));
    // Stops one millisecond before the wheel does, so that the next step of 1 pins the exact
    // moment. The loop counts in milliseconds, hence the factor 1000.
    loop->advance(int64_t{RouletteSetUp::wheelSeconds} * 1000 - 1);
    EXPECT_EQ(user->shownBalance(), 1000);
    loop->advance(1);
    EXPECT_EQ(user->shownBalance(), 1100);
    EXPECT_EQ(log->count("playRouletteWinAnimation"), 1u);
    EXPECT_EQ(log->count("clearRouletteBetLevels"), 1u);
    EXPECT_EQ(field()->shown("balance: "), "1100");
}

TEST_F(RouletteTest, ASecondResultWithinTheWheelReleasesTheFirstAndOddAmountsCountAsNothing) {
    user->lastOnlineRoom = Text(kTableRoom);
    open();
    answerEnter();
    user->record->setBalance(1100);
    push(winMessage(17, {{"42", Value(100)}}, 8));
    loop->advance(3000);
    user->record->setBalance(1150);
    push(winMessage(2, {{"42", Value(50)}}, 9));
    // The first win is released and the second held back: 1150 - 50 = 1100. Holding both would
    // show 1000.
    EXPECT_EQ(user->shownBalance(), 1100);
    EXPECT_EQ(log->count("playRouletteWinAnimation"), 0u);
    // A full wheel from the second result also passes the moment the first would have stopped, so
    // a single animation shows that the first delay was dropped.
    loop->advance(int64_t{RouletteSetUp::wheelSeconds} * 1000);
    EXPECT_EQ(user->shownBalance(), 1150);
    EXPECT_EQ(log->count("playRouletteWinAnimation"), 1u);

    // A negative number, a text and null each count as 0. Held back as it stands, -40 would show a
    // balance of 1150 + 40 = 1190.
    for (const Value& odd : {Value(-40), Value(Text("lots")), Value::null()}) {
        push(winMessage(5, {{"42", odd}}, 10));
        EXPECT_EQ(proxy->pendingWinAmount, 0);
        EXPECT_EQ(field()->shown("result: "), "5 / 0");
    }
    EXPECT_EQ(user->shownBalance(), 1150);
}

TEST_F(RouletteTest, LeavingTheRoomMidWheelReleasesTheWinAndLeavesOnce) {
    user->lastOnlineRoom = Text(kTableRoom);
    open();
    answerEnter();
    user->record->setBalance(1100);
    push(winMessage(17, {{"42", Value(100)}}, 8));
    // A change between two other rooms does not concern this table, so the context stays.
    Contexts::get(kContext)->as<IRoomChangeListener>().changeRoom(Text("1-1-0"), Text("1-2-0"));
    EXPECT_TRUE(contextAlive());
    Contexts::get(kContext)->as<IRoomChangeListener>().leaveRoom(Text(kTableRoom));
    EXPECT_FALSE(contextAlive());
    // The held 100 is released on leaving, without waiting for the wheel.
    EXPECT_EQ(user->shownBalance(), 1100);
    EXPECT_EQ(rpc->of("leave").size(), 1u);
    EXPECT_EQ(log->count("removeWindow"), 1u);
    EXPECT_TRUE(rpc->roomHandlers.empty());
    // Lets another minute pass, so that a delay left running could show itself in the balance.
    loop->advance(60000);
    EXPECT_EQ(user->shownBalance(), 1100);
}

TEST_F(RouletteTest, LeavingBeforeTheEnterReplySendsNoLeave) {
    user->lastOnlineRoom = Text(kTableRoom);
    open();
    // changeRoom with the table's room as the old one ends the context just as leaveRoom does.
    Contexts::get(kContext)->as<IRoomChangeListener>().changeRoom(Text(kTableRoom), Text("1-2-0"));
    EXPECT_FALSE(contextAlive());
    EXPECT_TRUE(rpc->of("leave").empty());
}

TEST_F(RouletteTest, BetsGoOutOnceByTheirIdAndTheirRepliesReachTheField) {
    user->lastOnlineRoom = Text(kTableRoom);
    open();
    answerEnter({}, 7);
    auto f = field();
    // The amount is 25 and the fields are 1, 2 and x. The x is sent as 0 and not skipped, which is
    // why three fields are expected.
    f->setBetInput("25", "1, 2 ,x");
    f->pressSet();
    ASSERT_EQ(rpc->of("add").size(), 1u);
    const auto add = rpc->of("add")[0];
    // An add request carries the fields, the amount and the round id, in this order.
    auto fields = add.args.at(0).as<ArrayCollection>();
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->length(), 3u);
    EXPECT_EQ(platform::toInt32(fields->items()[2]), 0);
    EXPECT_EQ(platform::toUint32(add.args.at(1)), 25u);
    EXPECT_EQ(platform::toNumber(add.args.at(2)), 7);
    // The same request announced again goes nowhere.
    f->dispatchEvent(std::make_shared<platform::Event>(Text(IRouletteGameField::BET_ADD)));
    EXPECT_EQ(rpc->of("add").size(), 1u);
    fail(add);
    // The first add has id 1000, and the fault finds its way back to the bet by that id.
    EXPECT_EQ(f->shown("bet denied: "), "1000");

    // Aims the remove at the round before the open one: 7 - 1 = 6. The empty amount is sent as 0.
    f->setUseLastRoundId(RouletteMockView::Action::Remove, true);
    f->setRemoveInput("", "");
    f->pressRemove();
    ASSERT_EQ(rpc->of("remove").size(), 1u);
    EXPECT_EQ(platform::toNumber(rpc->of("remove")[0].args.at(2)), 6);
    EXPECT_EQ(platform::toUint32(rpc->of("remove")[0].args.at(1)), 0u);
    // The option holds for a single press and must be set again for the next one.
    EXPECT_FALSE(f->useLastRoundId(RouletteMockView::Action::Remove));
    reply(rpc->of("remove")[0]);
    // Removes have ids of their own, the first being 2000, so after one add, one remove and one
    // clear nextBetId() stands at 1001.
    EXPECT_EQ(f->shown("bet accepted: "), "2000");

    f->pressClearAll();
    ASSERT_EQ(rpc->of("clear").size(), 1u);
    fail(rpc->of("clear")[0]);
    EXPECT_EQ(f->shown("clear accepted: "), "false");
    EXPECT_EQ(f->nextBetId(), 1001u);
}

TEST_F(RouletteTest, AnEnterFaultDeletesTheContextAndShowsTheFaultOnlyToPrivilegedUsers) {
    addFieldPart();
    // Without privileges the user does not get the test field, although the settings ask for it.
    // The table's own field added above is then needed, or the opening would throw before any
    // enter request.
    grant({});
    for (bool admin : {false, true}) {
        log->clear();
        if (admin) {
            grant({"ADMIN"});
            // The fault of the first round has deleted the context, so the second round needs a
            // new one.
            makeContext();
        }
        user->lastOnlineRoom = Text(kTableRoom);
        open();
        fail(rpc->of("enter").back());
        EXPECT_FALSE(contextAlive()) << admin;
        EXPECT_EQ(log->count("removeWindow"), 1u) << admin;
        EXPECT_EQ(log->count("showErrorText"), admin ? 1u : 0u) << admin;
    }
}

TEST_F(RouletteTest, ATableWithoutAFieldFailsTheOpening) {
    try {
        // There is neither test mode nor a clip with the field's name, so the mediator has no
        // field to show and throws.
        open(settings("coins", false));
        FAIL() << "opened without a field";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), std::string(RouletteMediator::GAME_FIELD_NAME) + RouletteMediator::NOT_FOUND);
    }
    // The throw comes before the window is added but after the mediator has begun to count as
    // open.
    EXPECT_EQ(log->count("addWindow"), 0u);
    EXPECT_TRUE(mediator->isOpen());
}

TEST_F(RouletteTest, APartThatNamesTheFieldGivesTheTablesOwnField) {
    // Uses the same settings as the failing case above; the added part is what makes the opening
    // succeed.
    addFieldPart();
    open(settings("coins", false));
    EXPECT_TRUE(std::dynamic_pointer_cast<PlayingField_Adapter>(mediator->fieldView()));
}

TEST_F(RouletteTest, ATestModeTableShowsTheTestFieldOnlyToDevelopersAndAdministrators) {
    struct Case {
        std::vector<const char*> privileges;
        bool testField;
    };
    // Each row opens with test mode on, so the privilege alone decides: EDIT_OBJECTS is not
    // enough, SHOW_DEBUG_INFO or ADMIN is.
    const Case cases[] = {{{}, false}, {{"EDIT_OBJECTS"}, false}, {{"SHOW_DEBUG_INFO"}, true}, {{"ADMIN"}, true}};
    addFieldPart();
    user->lastOnlineRoom = Text(kTableRoom);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.privileges.empty() ? "no privilege" : c.privileges[0]);
        grant(c.privileges);
        open();
        EXPECT_EQ(mediator->isTestMode(), c.testField);
        EXPECT_EQ(field() != nullptr, c.testField);
        EXPECT_EQ(std::dynamic_pointer_cast<PlayingField_Adapter>(mediator->fieldView()) != nullptr, !c.testField);
        answerEnter({}, 7);
        // Only the test field's option sends a request to the round before the open one.
        mediator->fieldView()->dispatchEvent(std::make_shared<platform::Event>(Text(IRouletteGameField::CLEAR)));
        if (c.testField) {
            field()->setUseLastRoundId(RouletteMockView::Action::Clear, true);
            field()->pressClearAll();
        }
        // Requests of earlier rows are still in this list, so the last entry is the one for the
        // current row. A clear has the round id as its first argument: 7 from the reply, or 7 - 1
        // = 6 with the option set.
        const auto clears = rpc->of("clear");
        ASSERT_FALSE(clears.empty());
        EXPECT_EQ(platform::toNumber(clears.back().args.at(0)), c.testField ? 6 : 7);
        // Ends this row's table so that the next row starts with a new mediator; opening a second
        // time on the same one would change nothing.
        Contexts::get(kContext)->as<IRoomChangeListener>().leaveRoom(Text(kTableRoom));
        ASSERT_FALSE(contextAlive());
        makeContext();
    }
}

TEST_F(RouletteTest, TheTablesFieldBetsTheSmallestStakeWhileBettingIsOpen) {
    // The adapter stands alone here, without mediator or context, so the test sets stake, balance
    // and flags itself.
    auto f = std::make_shared<PlayingField_Adapter>();
    int adds = 0;
    auto sub = f->addEventListener(Text(IRouletteGameField::BET_ADD), [&](platform::Event&) { ++adds; });
    f->setMinStake(10);
    f->setBalance(25);
    f->betOn(17);  // before initAll: nothing
    f->setInitAll(true);
    f->betOn(17);
    f->betOn(17);
    f->betOn(17);  // the balance covers two stakes only
    // Two stakes of 10 make 20; a third would need 30 against a balance of 25.
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(f->stakes().at(17), 20u);
    // The undo goes by the bet's id and takes back that bet's 10, not the whole 20 lying on the
    // number.
    f->setUndoBet(f->lastAdd()->id());
    EXPECT_EQ(f->stakes().at(17), 10u);
    f->setAllowBets(false);
    f->betOn(3);
    EXPECT_EQ(adds, 2);
    // The arguments are x and y. 1 and 3 share x 45 and differ in y, 3 and 36 share y 45 and
    // differ in x, 0 lies to their left, and a point on no number gives -1.
    EXPECT_EQ(PlayingField_Adapter::numberAt(45, 145), 1);
    EXPECT_EQ(PlayingField_Adapter::numberAt(45, 45), 3);
    EXPECT_EQ(PlayingField_Adapter::numberAt(15, 100), 0);
    EXPECT_EQ(PlayingField_Adapter::numberAt(395, 45), 36);
    EXPECT_EQ(PlayingField_Adapter::numberAt(5, 45), -1);
}

// An empty text still gives one field, 0, and so does the gap in "1,,2". Spaces around a number
// are ignored, 7.9 is cut to 7 and a minus sign is kept.
TEST(RouletteMockViewTest, FieldTextsSplitAtCommasAndNonNumbersCountAsZero) {
    const std::pair<const char*, std::vector<int32_t>> cases[] = {
        {"", {0}}, {"5", {5}}, {" 1, 2 ,3", {1, 2, 3}}, {"7.9,x,-2", {7, 0, -2}}, {"1,,2", {1, 0, 2}}};
    for (const auto& [text, fields] : cases) EXPECT_EQ(RouletteMockView::fieldList(text), fields) << text;
}

TEST_F(RouletteTest, TheWrapperScalesTheFieldUniformlyAndTheWindowResizesOnlyFromRightAndBottom) {
    // The expected scale is the smaller of w / 400 and h / 300: 800 x 450 gives min(2, 1.5) = 1.5,
    // while 500 x 300 stays at 1 because the height leaves no room to grow.
    const std::tuple<double, double, double> cases[] = {
        {400, 300, 1}, {800, 450, 1.5}, {800, 600, 2}, {500, 300, 1}, {400, 600, 1}};
    for (const auto& [w, h, scale] : cases) EXPECT_EQ(RouletteGameFieldWrapper::scaleFor(w, h), scale) << w << "x" << h;

    auto window = std::make_shared<RouletteWindow>();
    auto fieldView = std::make_shared<RouletteMockView>();
    window->setRouletteGameField(fieldView);
    // The wrapper is looked up after validation, once the window has taken over the newly set
    // field.
    window->validateNow();
    auto wrapper = window->wrapper();
    ASSERT_TRUE(wrapper);
    // Setting the same field again must keep the wrapper and not build a second one.
    window->setRouletteGameField(fieldView);
    window->validateNow();
    EXPECT_EQ(window->wrapper(), wrapper);
    // The limits fit the scales above: 400 is the field's width at scale 1 and 600 its height at
    // scale 2.
    EXPECT_EQ(window->minWidth(), 400);
    EXPECT_EQ(window->maxHeight(), 600);
    // A width step keeps the inner ratio.
    const double innerW = window->innerWidth(), innerH = window->innerHeight();
    // Widens the window by half the inner width. followWidth() is given the inner sizes from
    // before the step, whose ratio the new height has to restore.
    window->setWidth(window->width() + innerW / 2);
    window->followWidth(innerW, innerH);
    EXPECT_NEAR(window->innerWidth() / window->innerHeight(), innerW / innerH, 0.01);
    // A null field takes the wrapper away again at the next validation.
    window->setRouletteGameField(nullptr);
    window->validateNow();
    EXPECT_FALSE(window->wrapper());
}

}  // namespace
}  // namespace kalvo
