#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "domain/Shared.gen.h"
#include "module/dailyBonus/DailyBonusCanvas.h"
#include "module/dailyBonus/DailyBonusMediator.h"
#include "module/roulette/PlayingField_Adapter.h"
#include "module/roulette/RouletteMediator.h"
#include "module/roulette/RouletteMockView.h"
#include "module/roulette/RouletteProxy.h"
#include "module/roulette/RouletteWindow.h"
#include "module/slotMachine/SlotMachineMediator.h"
#include "module/slotMachine/SlotMachineWindow.h"
#include "module/world2/objects/World2ObjectMediator.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/LivingRoom.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/GamingService.h"
#include "support/world/services/RouletteService.h"
#include "support/world/services/UserMessagingService.h"

namespace kalvo::app {
namespace {

using testing::GamingService;
using testing::RouletteService;
using testing::SmallWorld;
using testing::WorldReply;

template <class M>
std::shared_ptr<M> member(const char* context, std::string_view name) {
    auto c = Contexts::available(context);
    auto facade = c ? c->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<M>(facade->retrieveMediator(Text(name))) : nullptr;
}

// Smalla's client in the start room with coins of the test world's booking; the casino contexts
// are loaded as the world's objects would load them.
class CasinoEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { client = std::make_unique<WorldClient>(small, "smalla"); }
    void enter() {
        ASSERT_TRUE(client->settle([&] { return client->roomStatus() == "roomEntered"; })) << client->roomStatus();
    }
    void coins(int32_t amount) {
        small.accountingService().setCoins(SmallWorld::kUserId, amount);
        ASSERT_TRUE(client->settle([&] { return shownBalance() == amount; })) << shownBalance();
    }
    int32_t shownBalance() {
        return client->in([] {
            auto user = Contexts::available("com.kalvo::User");
            auto data = user ? user->as<IUserHost>().authUser() : nullptr;
            return data ? data->balance() : -1;
        });
    }
    void load(const char* context) {
        client->in([context] { Contexts::resolve({Text(context)}, [](const std::vector<Value>&) {}); });
        ASSERT_TRUE(client->settle([&] { return client->hasContext(context); })) << context;
    }
    static WorldReply lostReply() {
        WorldReply lost = WorldReply::asUsual();
        lost.drop = true;
        return lost;
    }
    // --- the slot machine
    std::shared_ptr<SlotMachineMediator> slot() {
        return client->in(
            [] { return member<SlotMachineMediator>(SmallWorld::kSlotMachineContext, SlotMachineMediator::NAME); });
    }
    void openSlot() {
        load(SmallWorld::kSlotMachineContext);
        client->in(
            [] { Contexts::get(SmallWorld::kSlotMachineContext)->as<ISlotMachine>().openSlotMachine(Text("Red")); });
        ASSERT_TRUE(client->settle([&] { return client->in([&] { return slot()->window()->parent() != nullptr; }); }));
        client->advance(500);  // the buttons' fades back
    }
    // --- the roulette table
    std::shared_ptr<RouletteMediator> roulette() {
        return client->in(
            [] { return member<RouletteMediator>(SmallWorld::kRouletteContext, RouletteMediator::NAME); });
    }
    void openTable() {
        load(SmallWorld::kRouletteContext);
        client->in([this] {
            auto settings = makeObject();
            settings->set(Text("minStake"), Value(10));
            settings->set(Text("maxStake"), Value(1000));
            settings->set(Text("currency"), Value(Text("coins")));
            settings->set(Text("isTestMode"), Value(1));
            Contexts::get(SmallWorld::kRouletteContext)
                ->as<IRoulette>()
                .openRouletteWindow(Text(SmallWorld::kStartRoom), Value(settings), table, notifier);
        });
        // The table is entered once the user session has reported the user online in its room.
        client->in([] { Contexts::get("com.kalvo::User")->as<IUserController>().updateOnlineState(); });
        ASSERT_TRUE(client->settle([&] { return client->in([&] { return entered(); }); }));
        EXPECT_EQ(world.callCount(RouletteService::destination, "enter"), 1);
    }
    bool entered() {
        auto context = Contexts::available(SmallWorld::kRouletteContext);
        auto proxy =
            context
                ? std::dynamic_pointer_cast<RouletteProxy>(context->facade()->retrieveProxy(Text(RouletteProxy::NAME)))
                : nullptr;
        return proxy && proxy->hasEntered;
    }
    std::shared_ptr<RouletteMockView> field() {
        return client->in([&] {
            auto m = roulette();
            return m ? std::dynamic_pointer_cast<RouletteMockView>(m->fieldView()) : nullptr;
        });
    }
    void bet(const char* amount, const char* fields) {
        auto f = field();
        client->in([&] {
            f->setBetInput(amount, fields);
            f->pressSet();
        });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::UserMessagingService heartbeats{world};
    std::unique_ptr<WorldClient> client;
    std::shared_ptr<platform::Sprite> table = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::EventDispatcher> notifier = std::make_shared<platform::EventDispatcher>();
};

TEST_F(CasinoEndToEndTest, ASlotSpinShowsItsBalanceAtTheLastReelAndAnnouncesABigWinInTheRoom) {
    enter();
    coins(100);
    small.gamingService().setNextSpins({{"BAR", "SEVEN", "BELL", 10}});
    openSlot();
    auto machine = slot();
    client->in([&] {
        machine->window()->pressBetMax();
        machine->window()->pressSpin();
    });
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return machine->pendingResult() != nullptr; }); }));
    // The server booked 100 - 3 + 10; the reels still run.
    EXPECT_EQ(shownBalance(), 100);
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return machine->pendingResult() == nullptr; }); }));
    EXPECT_EQ(shownBalance(), 107);
    EXPECT_EQ(client->in([&] { return machine->window()->userCoinsDisplay() != nullptr; }), true);
    ASSERT_TRUE(client->settle([&] {
        for (const auto& p : world.published())
            if (p.subtopic == std::string("publicChat.") + SmallWorld::kStartRoom &&
                p.message.find(SlotMachineMediator::WON_MESSAGE_TYPE) != std::string::npos)
                return true;
        return false;
    }));
    EXPECT_EQ(world.callCount(GamingService::destination, "pullCherryRedLever"), 1);
}

TEST_F(CasinoEndToEndTest, ALostSpinReplyReachedTheWorldOnceAndIsNeverSentAgain) {
    enter();
    coins(100);
    world.script(GamingService::destination, "pullCherryRedLever", 1, lostReply());
    openSlot();
    auto machine = slot();
    client->in([&] { machine->window()->pressSpin(); });
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return !machine->awaitingReply(); }); }));
    client->advance(10000);
    EXPECT_EQ(world.callCount(GamingService::destination, "pullCherryRedLever"), 1);
    // The machine stands still again, ready for the next spin.
    EXPECT_FALSE(client->in([&] { return machine->window()->isSpinning(); }));
}

TEST_F(CasinoEndToEndTest, ARouletteWinIsBookedAtOnceButShowsOnlyOnceTheWheelStopped) {
    enter();
    coins(1000);
    openTable();
    bet("100", "17");
    ASSERT_TRUE(client->settle([&] { return shownBalance() == 900; })) << shownBalance();
    EXPECT_EQ(client->in([&] { return field()->shown("bet accepted: "); }), "1000");
    small.rouletteService().result(SmallWorld::kStartRoom, 17, {{SmallWorld::kUserId, 3600}});
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return field()->shown("result: ") == "17 / 3600"; }); }));
    // The booked balance of 4500 arrives on the user's channel, the win held back: 900 shows while
    // the wheel turns.
    ASSERT_TRUE(client->settle([&] { return shownBalance() == 900; }, 4000)) << shownBalance();
    client->advance(2000);
    EXPECT_EQ(shownBalance(), 900);
    client->advance(int64_t{RouletteSetUp::wheelSeconds} * 1000);
    EXPECT_EQ(shownBalance(), 4500);

    // A win during the next wheel, and the user leaves the room: it shows, and the table is left once.
    small.rouletteService().result(SmallWorld::kStartRoom, 5, {{SmallWorld::kUserId, 200}});
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return field()->shown("result: ") == "5 / 200"; }); }));
    ASSERT_TRUE(client->settle([&] { return shownBalance() == 4500; }, 4000)) << shownBalance();
    client->in([] { Contexts::get("com.kalvo.bus::World")->call("leaveRoom", {Value(Text(SmallWorld::kStartRoom))}); });
    ASSERT_TRUE(client->settle([&] { return !client->hasContext(SmallWorld::kRouletteContext); }));
    EXPECT_EQ(shownBalance(), 4700);
    ASSERT_TRUE(client->settle([&] { return world.callCount(RouletteService::destination, "leave") == 1; }));
    client->advance(2000);
    EXPECT_EQ(world.callCount(RouletteService::destination, "leave"), 1);
}

TEST_F(CasinoEndToEndTest, ALostBetReplyReachedTheWorldOnceAndARefusedBetIsUndone) {
    enter();
    coins(1000);
    world.script(RouletteService::destination, "add", 1, lostReply());
    openTable();
    bet("100", "17");
    ASSERT_TRUE(client->settle([&] { return shownBalance() == 900; }));
    client->advance(10000);
    EXPECT_EQ(world.callCount(RouletteService::destination, "add"), 1);
    // A stake above the coins left is refused and taken back on the field.
    bet("5000", "3");
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return field()->shown("bet denied: ") == "1001"; }); }));
    EXPECT_EQ(shownBalance(), 900);
}

TEST_F(CasinoEndToEndTest, AFreeJackpotSpinDeliversItsPrizeOnceTheWheelStoppedAndALostReplyIsNotRepeated) {
    enter();
    coins(100);
    load(SmallWorld::kDailyBonusContext);
    auto wheels =
        client->in([] { return member<DailyBonusMediator>(SmallWorld::kDailyBonusContext, DailyBonusMediator::NAME); });
    ASSERT_TRUE(wheels);
    // The room entries the wheels count, as the world bus relays them.
    for (int i = 0; i < 3 && world.callCount(GamingService::destination, "getJackpotSpinDescriptions") == 0; ++i) {
        client->in(
            [] { Contexts::get("com.kalvo.bus::World")->call("enterRoom", {Value(Text(SmallWorld::kStartRoom))}); });
        client->advance(200);
    }
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return wheels->view()->parent() != nullptr; }); }));
    ASSERT_TRUE(
        client->settle([&] { return client->in([&] { return wheels->view()->viewState() == Text("free"); }); }));
    small.gamingService().setNextJackpotReward(0);  // 50 coins
    client->in([&] { wheels->view()->pressStart("slot0"); });
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return wheels->hasPendingResult(); }); }));
    EXPECT_EQ(shownBalance(), 100);
    ASSERT_TRUE(client->settle([&] { return shownBalance() == 150; })) << shownBalance();
    EXPECT_EQ(client->in([&] { return wheels->remainingSeconds(); }), GamingService::kFreeWheelCooldown);

    // A paid spin whose reply is lost: charged once at the world, the shown price given back.
    world.script(GamingService::destination, "spinJackpot", 2, lostReply());
    client->in([&] { wheels->view()->pressStart("slot1"); });
    EXPECT_EQ(shownBalance(), 100);
    ASSERT_TRUE(client->settle([&] { return shownBalance() == 150; }));
    client->advance(10000);
    EXPECT_EQ(world.callCount(GamingService::destination, "spinJackpot"), 2);
}

// The roulette table's view in the start room once it is drawn.
std::shared_ptr<World2ObjectSprite> rouletteTableView() {
    auto room = Contexts::available(std::string("com.kalvo.world::Room") + SmallWorld::kStartRoom);
    auto context =
        room ? Contexts::available(room->facade()->getContextUri().str() + "::" + SmallWorld::kRouletteTable + "_S")
             : nullptr;
    auto mediator =
        context ? std::dynamic_pointer_cast<World2ObjectMediator>(context->facade()->retrieveMediator(Text("Mediator")))
                : nullptr;
    auto view = mediator ? mediator->view() : nullptr;
    return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
}

TEST(CasinoTableEndToEndTest, AClickOnTheRoomsRouletteTableOpensItsFieldWithTheTablesSettings) {
    testing::TestWorld world;
    SmallWorld small{world};
    testing::UserMessagingService heartbeats{world};
    const auto visitor = testing::LivingRoom::plant(world, small);
    WorldClient client(small, "smalla");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    ASSERT_TRUE(client.settle([] { return rouletteTableView() != nullptr; }));
    client.in([&] {
        const auto bounds = rouletteTableView()->getBounds(client.stage().get());
        const double x = bounds.x + bounds.width / 2;
        const double y = bounds.y + bounds.height / 2;
        client.stage()->mouseMove(x, y);
        client.stage()->mouseDown(x, y, 1000);
        client.stage()->mouseUp(x, y, 1010);
    });
    // Asked on the client's loop only.
    auto roulette = [] { return member<RouletteMediator>(SmallWorld::kRouletteContext, RouletteMediator::NAME); };
    ASSERT_TRUE(client.settle([&] {
        return client.in(
            [&] { return roulette() && roulette()->window() && roulette()->window()->parent() != nullptr; });
    }));
    client.in([&] {
        auto m = roulette();
        // The field is the client's class the table's part names; the table's properties are its settings.
        EXPECT_NE(std::dynamic_pointer_cast<PlayingField_Adapter>(m->fieldView()), nullptr);
        EXPECT_EQ(m->rouletteProxy->isrn, Text(SmallWorld::kStartRoom));
        EXPECT_EQ(m->rouletteProxy->minStake, static_cast<uint32_t>(SmallWorld::kRouletteMinStake));
        EXPECT_EQ(m->rouletteProxy->maxStake, static_cast<uint32_t>(SmallWorld::kRouletteMaxStake));
        EXPECT_EQ(m->rouletteProxy->currency, Text("coins"));
    });
    // The table's rounds are entered once the user is reported online in its room.
    client.in([] { Contexts::get("com.kalvo::User")->as<IUserController>().updateOnlineState(); });
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return roulette()->rouletteProxy->hasEntered; }); }));
    EXPECT_EQ(world.callCount(RouletteService::destination, "enter"), 1);
}

}  // namespace
}  // namespace kalvo::app
