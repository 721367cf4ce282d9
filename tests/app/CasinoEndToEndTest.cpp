#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/dailyBonus/DailyBonusCanvas.h"
#include "module/dailyBonus/DailyBonusMediator.h"
#include "module/dailyBonus/DailyBonusToolbarItem.h"
#include "module/roulette/PlayingField_Adapter.h"
#include "module/roulette/RouletteMediator.h"
#include "module/roulette/RouletteMockView.h"
#include "module/roulette/RouletteProxy.h"
#include "module/roulette/RouletteWindow.h"
#include "module/slotMachine/SlotMachineCoinsDisplay.h"
#include "module/slotMachine/SlotMachineMediator.h"
#include "module/slotMachine/SlotMachineWindow.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/controller/OverlayMediator.h"
#include "module/world2/avatar/overlay/OverlayArt.h"
#include "module/world2/avatar/overlay/RouletteWinAnimation.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/events/EventDispatcher.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextInput.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/LivingRoom.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/GamingService.h"
#include "support/world/services/RouletteService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/UserMessagingService.h"
#include "uikit/view/controls/CheckBox.h"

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

// The client's screen now, also written to KALVO_TEST_SCREENSHOTS when that is set.
std::shared_ptr<platform::BitmapData> screen(WorldClient& client, const std::string& name) {
    auto shot = std::make_shared<platform::BitmapData>(client.stage()->stageWidth(), client.stage()->stageHeight(),
                                                       false, 0xFF000000);
    shot->draw(*client.stage());
    if (const char* dir = std::getenv("KALVO_TEST_SCREENSHOTS"))
        platform::PngCodec::writeFile(*shot, std::string(dir) + "/" + name + ".png");
    return shot;
}

// A pointer press on a control of the client, which must be what the pointer hits there.
void press(WorldClient& client, const std::shared_ptr<platform::DisplayObject>& control) {
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto* button = dynamic_cast<platform::UIComponent*>(control.get());
            return control->stage() && (!button || button->enabled());
        });
    })) << ancestry(control.get());
    const auto hit = clickMiddle(client, *control);
    auto* box = dynamic_cast<platform::DisplayObjectContainer*>(control.get());
    EXPECT_TRUE(hit == control || (hit && box && box->contains(hit.get()))) << ancestry(hit.get());
}

// Smalla's client in the start room with coins of the test world's booking; the casino contexts
// are loaded as the world's objects would load them.
class CasinoEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { client = std::make_unique<WorldClient>(small, "smalla"); }
    // Smalla holds these privileges in the start room, from the room entry on (before enter()).
    void grant(std::vector<std::string> privileges) {
        small.roomManagementService().grant(SmallWorld::kStartRoom, SmallWorld::kUserId, std::move(privileges));
    }
    // A developer, who sees a test-mode table's test field.
    void asDeveloper() { grant({"SHOW_DEBUG_INFO"}); }
    void enter() {
        ASSERT_TRUE(client->settle([&] { return client->roomStatus() == "roomEntered"; })) << client->roomStatus();
    }
    void coins(int32_t amount) {
        // The balance is pushed on the user channel.
        ASSERT_TRUE(client->settleUserChannel(world, SmallWorld::kUserId));
        small.accountingService().setCoins(SmallWorld::kUserId, amount);
        ASSERT_TRUE(client->settle([&] { return shownBalance() == amount; })) << shownBalance();
    }
    int32_t shownBalance() {
        return client->in([] {
            auto user = Contexts::available(contexts::User);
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
        const int enters = world.callCount(RouletteService::destination, "enter");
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
        client->in([] { Contexts::get(contexts::User)->as<IUserController>().updateOnlineState(); });
        ASSERT_TRUE(client->settle([&] { return client->in([&] { return entered(); }); }));
        EXPECT_EQ(world.callCount(RouletteService::destination, "enter"), enters + 1);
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
    EXPECT_EQ(client->in([&] {
        return !testing::allNamed<SlotMachineCoinsDisplay>(*machine->window(), "userCoinsDisplay").empty();
    }),
              true);
    ASSERT_TRUE(client->settle([&] {
        for (const auto& p : world.published())
            if (p.subtopic == std::string("publicChat.") + SmallWorld::kStartRoom &&
                p.message.find(SlotMachineMediator::WON_MESSAGE_TYPE) != std::string::npos)
                return true;
        return false;
    }));
    EXPECT_EQ(world.callCount(GamingService::destination, "pullCherryRedLever"), 1);
}

// PAY TABLE by pointer lays the pay table over the machine, with what each line pays for one, two
// and three coins; a second press takes it away.
TEST_F(CasinoEndToEndTest, PayTableShowsTheMachinesPayLinesOverTheMachineUntilPressedAgain) {
    enter();
    coins(100);
    openSlot();
    const auto window = client->in([&] { return slot()->window(); });
    const auto button = client->in([&] { return testing::named(*window, "payTableButton"); });
    const auto board = client->in([&] { return testing::named(*window, "payTableBoard"); });
    auto shown = [&] {
        return client->in([&] {
            for (auto at = board.get(); at; at = at->parent().get())
                if (!at->visible()) return false;
            return board->stage() != nullptr;
        });
    };
    EXPECT_FALSE(shown());
    press(*client, button);
    ASSERT_TRUE(client->settle(shown));
    client->advance(200);
    client->in([&] { screen(*client, "slot-machine-pay-table"); });
    EXPECT_EQ(client->in([&] { return window->viewState().str(); }), SlotMachineWindow::PAY_TABLE_STATE);
    client->in([&] {
        for (std::size_t r = 0; r < SlotMachineWindow::PAY_TABLE.size(); ++r)
            EXPECT_EQ(testing::named<platform::TextField>(*window, "payout" + std::to_string(r))->text().str(),
                      std::to_string(SlotMachineWindow::PAY_TABLE[r].perCoin));
    });
    press(*client, button);
    ASSERT_TRUE(client->settle([&] { return !shown(); }));
    EXPECT_TRUE(client->in([&] { return window->viewState().empty(); }));
}

// The advert banner stands beside the machine, not over its right side: BET MAX and the spin
// button take the pointer, and the spin goes out with the bet chosen.
TEST_F(CasinoEndToEndTest, BetMaxAndTheSpinButtonTakeThePointerBesideTheBanner) {
    enter();
    coins(100);
    small.gamingService().setNextSpins({{"BAR", "SEVEN", "BELL", 0}});
    openSlot();
    const auto window = client->in([&] { return slot()->window(); });
    press(*client, client->in([&] { return testing::named(*window, "betMaxButton"); }));
    EXPECT_EQ(client->in([&] { return window->bet(); }), 3);
    press(*client, client->in([&] { return testing::named(*window, "spinButtonImage"); }));
    ASSERT_TRUE(client->settle([&] { return world.callCount(GamingService::destination, "pullCherryRedLever") == 1; }));
    EXPECT_NE(world.calls(GamingService::destination, "pullCherryRedLever").back().arguments.find('3'),
              std::string::npos);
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
    asDeveloper();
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
    client->in([] { Contexts::get(contexts::WorldBus)->call("leaveRoom", {Value(Text(SmallWorld::kStartRoom))}); });
    ASSERT_TRUE(client->settle([&] { return !client->hasContext(SmallWorld::kRouletteContext); }));
    EXPECT_EQ(shownBalance(), 4700);
    ASSERT_TRUE(client->settle([&] { return world.callCount(RouletteService::destination, "leave") == 1; }));
    client->advance(2000);
    EXPECT_EQ(world.callCount(RouletteService::destination, "leave"), 1);
}

TEST_F(CasinoEndToEndTest, ALostBetReplyReachedTheWorldOnceAndARefusedBetIsUndone) {
    asDeveloper();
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

// The table's part names its own field, as the room's table does; its settings ask for test mode.
TEST_F(CasinoEndToEndTest, OnlyADeveloperOrAdministratorGetsTheTestFieldOfATestModeTable) {
    auto part = std::make_shared<platform::Sprite>();
    auto clip = std::make_shared<platform::Sprite>();
    clip->setName(Text(RouletteMediator::GAME_FIELD_NAME));
    part->addChild(clip);
    table->addChild(std::make_shared<platform::Sprite>());
    table->addChild(part);
    struct Case {
        std::vector<std::string> privileges;
        bool testField;
    };
    const Case cases[] = {{{}, false}, {{"SHOW_DEBUG_INFO"}, true}, {{"ADMIN"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.privileges.empty() ? "no privilege" : c.privileges[0]);
        client.reset();
        grant(c.privileges);
        client = std::make_unique<WorldClient>(small, "smalla");
        ASSERT_NO_FATAL_FAILURE(enter());
        ASSERT_NO_FATAL_FAILURE(coins(1000));
        ASSERT_NO_FATAL_FAILURE(openTable());
        auto m = roulette();
        EXPECT_EQ(client->in([&] { return m->isTestMode(); }), c.testField);
        EXPECT_EQ(field() != nullptr, c.testField);
        auto own = client->in([&] { return std::dynamic_pointer_cast<PlayingField_Adapter>(m->fieldView()); });
        ASSERT_EQ(own != nullptr, !c.testField);
        if (c.testField) continue;
        // The user bets on the table's own field, the smallest stake on 17, for the open round.
        const int adds = world.callCount(RouletteService::destination, "add");
        client->in([&] { own->betOn(17); });
        ASSERT_TRUE(client->settle([&] { return shownBalance() == 990; })) << shownBalance();
        EXPECT_EQ(small.rouletteService().staked(SmallWorld::kStartRoom, SmallWorld::kUserId), 10);
        EXPECT_EQ(world.callCount(RouletteService::destination, "add"), adds + 1);
    }
}

// A developer at a test-mode table types a stake and its fields into the test field and presses
// "set": the world books what was typed. Checking "Use last round roundID:" sends the bet for the
// round before, which the world refuses; the box is cleared afterwards.
TEST_F(CasinoEndToEndTest, TheTestFieldBetsWhatWasTypedAndTheLastRoundBoxAsksForTheRoundBefore) {
    asDeveloper();
    enter();
    coins(1000);
    openTable();
    const auto f = field();
    ASSERT_TRUE(f);
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return f->stage() != nullptr; }); }));
    auto input = [&](const char* name) {
        return client->in([&] { return testing::named<platform::TextInput>(*f, name)->textField(); });
    };
    client->typeLine(input("betAmountInput"), "25", false);
    client->typeLine(input("betFieldsInput"), "3, 17", false);
    client->advance(100);
    client->in([&] { screen(*client, "roulette-test-field"); });
    const int adds = world.callCount(RouletteService::destination, "add");
    press(*client, client->in([&] { return testing::named(*f, "set"); }));
    ASSERT_TRUE(client->settle([&] { return world.callCount(RouletteService::destination, "add") == adds + 1; }));
    ASSERT_TRUE(client->settle([&] { return shownBalance() == 975; })) << shownBalance();
    EXPECT_EQ(small.rouletteService().staked(SmallWorld::kStartRoom, SmallWorld::kUserId), 25);
    const std::string sent = world.calls(RouletteService::destination, "add").back().arguments;
    EXPECT_NE(sent.find("3"), std::string::npos) << sent;
    EXPECT_NE(sent.find("17"), std::string::npos) << sent;
    // The inputs are emptied for the next bet.
    EXPECT_TRUE(client->in([&] { return input("betAmountInput")->text().empty(); }));

    const auto box = client->in([&] { return testing::named<CheckBox>(*f, "useLastRoundIdCheckBox"); });
    press(*client, box);
    EXPECT_TRUE(client->in([&] { return box->selected(); }));
    client->typeLine(input("betAmountInput"), "10", false);
    client->typeLine(input("betFieldsInput"), "5", false);
    press(*client, client->in([&] { return testing::named(*f, "set"); }));
    ASSERT_TRUE(client->settle([&] { return client->in([&] { return f->shown("bet denied: ") == "1001"; }); }))
        << client->in([&] { return f->shown("bet denied: "); });
    EXPECT_EQ(small.rouletteService().staked(SmallWorld::kStartRoom, SmallWorld::kUserId), 25);
    EXPECT_FALSE(client->in([&] { return box->selected(); }));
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
        client->in([] { Contexts::get(contexts::WorldBus)->call("enterRoom", {Value(Text(SmallWorld::kStartRoom))}); });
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

// The run's world starts the wheels with the world: a returning user sees them at her first room
// entry (the free wheel has no cool-down), with their toolbar entry.
TEST(CasinoTableEndToEndTest, TheRunsJackpotWheelsOpenAtTheFirstRoomEntryWithTheirToolbarEntry) {
    testing::TestWorld world;
    SmallWorld small{world, SmallWorld::Options{.dailyBonus = true}};
    WorldClient client(small, "smalla");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    auto wheels = [] { return member<DailyBonusMediator>(SmallWorld::kDailyBonusContext, DailyBonusMediator::NAME); };
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto m = wheels();
            return m && m->view()->parent() != nullptr && m->view()->viewState() == Text("free");
        });
    }));
    EXPECT_EQ(world.callCount(GamingService::destination, "getJackpotSpinDescriptions"), 1);
    EXPECT_TRUE(client.in([&] { return wheels()->toolbarItem() && wheels()->toolbarItem()->parent() != nullptr; }));
    // Their texts stand unscaled.
    client.in([&] {
        EXPECT_EQ(testing::named<platform::Button>(*wheels()->view(), "start0")->scaleX(), 1);
        EXPECT_EQ(testing::named<platform::TextField>(*wheels()->toolbarItem(), "countdown")->scaleX(), 1);
    });
}

// The run's wheels by pointer: the free wheel's button spins it, the wheel turns until the test
// world's answer and stops on its prize, which the prize's button collects; the close button
// takes the wheels and their veil away, and the room answers clicks again.
TEST(CasinoTableEndToEndTest, TheRunsFreeWheelSpinsByItsButtonShowsItsPrizeAndTheWheelsClose) {
    testing::TestWorld world;
    SmallWorld small{world, SmallWorld::Options{.dailyBonus = true}};
    testing::UserMessagingService heartbeats{world};
    const auto visitor = testing::LivingRoom::plant(world, small);
    WorldClient client(small, "smalla");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    auto wheels = [] { return member<DailyBonusMediator>(SmallWorld::kDailyBonusContext, DailyBonusMediator::NAME); };
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto m = wheels();
            return m && m->view()->stage() && m->view()->viewState() == Text("free");
        });
    }));
    const auto view = client.in([&] { return wheels()->view(); });
    auto part = [&](const char* name) { return client.in([&] { return testing::named(*view, name); }); };
    const double balance =
        client.in([] { return Contexts::get(contexts::User)->as<IUserHost>().authUser()->balance(); });
    small.gamingService().setNextJackpotReward(0);  // "50:coins50:coins"
    // The world answers the spin once the test has seen the wheel turn.
    world.script(GamingService::destination, "spinJackpot", 1, WorldReply::asUsual().held("spin"));
    press(client, part("start0"));
    ASSERT_TRUE(client.settle([&] { return world.callCount(GamingService::destination, "spinJackpot") == 1; }));
    EXPECT_NE(world.calls(GamingService::destination, "spinJackpot").back().arguments.find("WHEEL_FREE"),
              std::string::npos);
    const auto wheel = part("wheel0");
    const double before = client.in([&] { return wheel->rotation(); });
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return wheel->rotation() != before; }); }));
    EXPECT_FALSE(client.in([&] { return testing::named<platform::Button>(*view, "start1")->enabled(); }));
    EXPECT_FALSE(client.in([&] { return view->prizeShown(); }));
    world.release("spin");
    // Stopped on the prize's segment, the first, under the pointer at the top.
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return view->prizeShown(); }); }));
    EXPECT_EQ(client.in([&] { return std::fmod(wheel->rotation() + 360, 360); }), 0);
    EXPECT_EQ(client.in([&] { return testing::named<platform::TextField>(*view, "prizeText")->text().str(); }),
              "You won 50 coins!");
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return Contexts::get(contexts::User)->as<IUserHost>().authUser()->balance(); }) ==
               balance + 50;
    }));
    client.in([&] { screen(client, "jackpot-wheels-prize"); });
    press(client, part("changeButton"));
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return !view->prizeShown(); }); }));
    EXPECT_FALSE(client.in([&] { return testing::named<platform::Button>(*view, "start0")->enabled(); }));

    press(client, part("closeButton"));
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return view->stage() == nullptr; }); }));
    auto table = [] { return drawnRoomObject(SmallWorld::kStartRoom, SmallWorld::kRouletteTable); };
    ASSERT_TRUE(client.settle([&] { return client.in(table) != nullptr; }));
    const auto tableView = client.in(table);
    const auto hit = clickAt(client, *tableView, 0.15, 0.5);
    EXPECT_TRUE(hit == tableView || (hit && tableView->contains(hit.get()))) << ancestry(hit.get());
    auto roulette = [] { return member<RouletteMediator>(SmallWorld::kRouletteContext, RouletteMediator::NAME); };
    EXPECT_TRUE(client.settle([&] {
        return client.in([&] { return roulette() && roulette()->window() && roulette()->window()->stage(); });
    }));
}

TEST(CasinoTableEndToEndTest, AClickOnTheRoomsRouletteTableOpensItsFieldWithTheTablesSettings) {
    testing::TestWorld world;
    SmallWorld small{world};
    testing::UserMessagingService heartbeats{world};
    const auto visitor = testing::LivingRoom::plant(world, small);
    WorldClient client(small, "smalla");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    auto table = [] { return drawnRoomObject(SmallWorld::kStartRoom, SmallWorld::kRouletteTable); };
    ASSERT_TRUE(client.settle([&] { return client.in(table) != nullptr; }));
    // Its left end: Smalla stands in front of its middle.
    clickAt(client, *client.in(table), 0.15, 0.5);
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
    client.in([] { Contexts::get(contexts::User)->as<IUserController>().updateOnlineState(); });
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return roulette()->rouletteProxy->hasEntered; }); }));
    EXPECT_EQ(world.callCount(RouletteService::destination, "enter"), 1);
}

// --- two players at the table

constexpr const char* kBobToken = "bob-sign-on-token";

// The overlay member of the user's avatar in the start room, once its badges stand on the stage.
std::shared_ptr<OverlayMediator> overlayOf(int32_t id) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + SmallWorld::kStartRoom);
    auto facade = room ? room->facade() : nullptr;
    auto model = facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
    auto avatar = model && model->avatarsById()
                      ? model->avatarsById()->get("Avatar" + std::to_string(id)).as<World2AvatarImpl>()
                      : nullptr;
    auto proxy = std::dynamic_pointer_cast<IProxy>(avatar);
    auto context = proxy ? proxy->facade() : nullptr;
    auto overlay = context
                       ? std::dynamic_pointer_cast<OverlayMediator>(context->retrieveMediator(Text("OverlayMediator")))
                       : nullptr;
    return overlay && overlay->overlay() && overlay->overlay()->stage() ? overlay : nullptr;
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

// Pixels within box whose channels each lie within 16 of rgb's: a fading clip blends its colour a little.
int pixelsNear(const platform::BitmapData& shot, const platform::Rectangle& box, uint32_t rgb) {
    auto near = [](uint32_t a, uint32_t b, int shift) {
        return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 16;
    };
    int n = 0;
    for (int y = std::max(0, int(box.y)); y < std::min(shot.height(), int(box.y + box.height)); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(shot.width(), int(box.x + box.width)); ++x) {
            const uint32_t p = shot.getPixel(x, y);
            n += near(p, rgb, 16) && near(p, rgb, 8) && near(p, rgb, 0);
        }
    return n;
}

// Smalla and Bobba in the start room with its chat, each able to sit down at its table.
class CasinoTwoPlayersEndToEndTest : public ::testing::Test {
protected:
    static constexpr int32_t kSmalla = SmallWorld::kUserId;
    static constexpr int32_t kBobba = SmallWorld::kBobbaId;

    CasinoTwoPlayersEndToEndTest() {
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBobba, "Bobba")));
        // Both sit down at the table's test field, which only developers see.
        for (const int32_t id : {kSmalla, kBobba})
            small.roomManagementService().grant(SmallWorld::kStartRoom, id, {"SHOW_DEBUG_INFO"});
    }
    // Runs both clients side by side until pred holds, stepMs of clock time at a time.
    bool both(const std::function<bool()>& pred, int64_t maxMs = 60000, int64_t stepMs = 20) {
        for (int64_t t = 0; t <= maxMs; t += stepMs) {
            if (pred()) return true;
            for (WorldClient* c : {&smalla, &bobba}) c->settle([] { return false; }, 0, stepMs);
        }
        return pred();
    }
    // Both in the start room and listening on their user channels, where balances and wins arrive.
    void enterBoth() {
        for (WorldClient* c : {&smalla, &bobba})
            ASSERT_TRUE(both([&] { return c->roomStatus() == "roomEntered"; })) << c->roomStatus();
        ASSERT_TRUE(smalla.settleUserChannel(world, kSmalla));
        ASSERT_TRUE(bobba.settleUserChannel(world, kBobba));
    }
    static int32_t shownBalance(WorldClient& client) {
        return client.in([] {
            auto user = Contexts::available(contexts::User);
            auto data = user ? user->as<IUserHost>().authUser() : nullptr;
            return data ? data->balance() : -1;
        });
    }
    static std::shared_ptr<RouletteMediator> roulette(WorldClient& client) {
        return client.in([] { return member<RouletteMediator>(SmallWorld::kRouletteContext, RouletteMediator::NAME); });
    }
    // Opens the table's window, reports the user online in its room and waits for the enter reply.
    void sitDown(WorldClient& client) {
        client.in([] { Contexts::resolve({Text(SmallWorld::kRouletteContext)}, [](const std::vector<Value>&) {}); });
        ASSERT_TRUE(both([&] { return client.hasContext(SmallWorld::kRouletteContext) && roulette(client); }));
        client.in([&] {
            auto settings = makeObject();
            settings->set(Text("minStake"), Value(10));
            settings->set(Text("maxStake"), Value(1000));
            settings->set(Text("currency"), Value(Text("coins")));
            settings->set(Text("isTestMode"), Value(1));
            Contexts::get(SmallWorld::kRouletteContext)
                ->as<IRoulette>()
                .openRouletteWindow(Text(SmallWorld::kStartRoom), Value(settings), std::make_shared<platform::Sprite>(),
                                    std::make_shared<platform::EventDispatcher>());
            Contexts::get(contexts::User)->as<IUserController>().updateOnlineState();
        });
        ASSERT_TRUE(both([&] { return client.in([&] { return roulette(client)->rouletteProxy->hasEntered; }); }));
    }
    // Avatar id's bet level on the client's room, "-" for none.
    static std::string betLevelOn(WorldClient& client, int32_t id) {
        return client.in([id] {
            auto overlay = overlayOf(id);
            auto level = overlay && overlay->avatar() ? overlay->avatar()->betLevel() : nullptr;
            return level ? level->val().str() : std::string("-");
        });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world, /*roomChat=*/true};
    testing::UserMessagingService heartbeats{world};
    WorldClient smalla{small, "smalla"};
    WorldClient bobba{small, "bobba", kBobToken};
};

// Bobba bets 100 on 17; Smalla, sitting down second, sees his chips over his head from her enter
// reply. His number comes up: once the wheel has stopped, both screens show the win animation over
// his avatar and none over hers, and the chips are gone. (Each moves the table's window aside, as
// a user drags it, so the room shows.)
TEST_F(CasinoTwoPlayersEndToEndTest, TheSecondPlayerSeesTheFirstsChipsAndBothSeeTheWinOverTheWinner) {
    ASSERT_NO_FATAL_FAILURE(enterBoth());
    // Each sees the other's avatar, standing.
    ASSERT_TRUE(both([&] {
        return smalla.in([] { return overlayOf(kBobba) != nullptr; }) &&
               bobba.in([] { return overlayOf(kSmalla) != nullptr; });
    }));
    for (WorldClient* c : {&smalla, &bobba})
        ASSERT_TRUE(c->settleStill([] { return overlayOf(kBobba)->overlay()->localToGlobal(platform::Point{0, 0}); }));
    small.accountingService().setCoins(kBobba, 1000);
    ASSERT_TRUE(both([&] { return shownBalance(bobba) == 1000; })) << shownBalance(bobba);
    ASSERT_NO_FATAL_FAILURE(sitDown(bobba));
    auto field = bobba.in([&] { return std::dynamic_pointer_cast<RouletteMockView>(roulette(bobba)->fieldView()); });
    ASSERT_TRUE(field);
    bobba.in([&] {
        field->setBetInput("100", "17");
        field->pressSet();
    });
    ASSERT_TRUE(both([&] { return small.rouletteService().staked(SmallWorld::kStartRoom, kBobba) == 100; }));
    EXPECT_EQ(betLevelOn(bobba, kBobba), "-") << "his own enter reply came before his stake";

    ASSERT_NO_FATAL_FAILURE(sitDown(smalla));
    EXPECT_EQ(small.rouletteService().players(SmallWorld::kStartRoom), (std::set<int32_t>{kSmalla, kBobba}));
    EXPECT_EQ(betLevelOn(smalla, kBobba), "THREE");
    EXPECT_EQ(betLevelOn(smalla, kSmalla), "-");
    WorldClient* clients[2] = {&smalla, &bobba};
    for (WorldClient* c : clients)
        c->in([&] {
            auto window = roulette(*c)->window();
            window->setX(c->stage()->stageWidth() - window->width());
            window->setY(c->stage()->stageHeight() - window->height() - 60);
        });
    // His chip stack over his head on her screen, once its picture has come.
    const uint32_t stack = 0x7E0A1C;
    ASSERT_TRUE(both(
        [&] {
            return smalla.in([&] {
                auto badge = overlayOf(kBobba)->overlay()->overlayByKey("roulette");
                return badge && pixelsNear(*screen(smalla, "roulette-chips"), badge->getBounds(nullptr), stack) > 20;
            });
        },
        5000, 100));

    small.rouletteService().result(SmallWorld::kStartRoom, 17, {{kBobba, 3600}});
    // The win animation over his avatar on each screen, looked at as soon as it plays.
    struct Seen {
        platform::Rectangle box;
        int gold = -1;
        bool overHer = false;
    };
    Seen seen[2];
    const uint32_t gold = AnimationRouletteWin::CHIP_COLOR;
    ASSERT_TRUE(both(
        [&] {
            for (int i = 0; i < 2; ++i) {
                if (seen[i].gold >= 0) continue;
                clients[i]->in([&] {
                    auto win = findIn<RouletteWinAnimation>(overlayOf(kBobba)->overlay());
                    if (!win) return;
                    seen[i].box = win->getBounds(nullptr);
                    seen[i].gold = pixelsNear(*screen(*clients[i], i ? "roulette-win-bobba" : "roulette-win-smalla"),
                                              seen[i].box, gold);
                    seen[i].overHer = findIn<RouletteWinAnimation>(overlayOf(kSmalla)->overlay()) != nullptr;
                });
            }
            return seen[0].gold >= 0 && seen[1].gold >= 0;
        },
        30000));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i ? "Bobba's screen" : "Smalla's screen");
        EXPECT_GT(seen[i].gold, 100);
        EXPECT_FALSE(seen[i].overHer);
        EXPECT_EQ(betLevelOn(*clients[i], kBobba), "ZERO") << "the chips are cleared at the wheel's end";
    }
    EXPECT_EQ(shownBalance(bobba), 4500);
    // The animation plays once and goes: its gold leaves the place it took.
    ASSERT_TRUE(both([&] {
        return smalla.in([&] { return findIn<RouletteWinAnimation>(overlayOf(kBobba)->overlay()) == nullptr; }) &&
               bobba.in([&] { return findIn<RouletteWinAnimation>(overlayOf(kBobba)->overlay()) == nullptr; });
    }));
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(clients[i]->in([&] { return pixelsNear(*screen(*clients[i], "after"), seen[i].box, gold); }),
                  seen[i].gold / 10);
}

// Smalla's spin pays 10 coins: her announcement is listed in Bobba's chat as a line of hers.
TEST_F(CasinoTwoPlayersEndToEndTest, ASlotWinAboveFourCoinsIsListedInTheOtherPlayersChat) {
    ASSERT_NO_FATAL_FAILURE(enterBoth());
    ASSERT_TRUE(both([&] { return bobba.in([] { return overlayOf(kSmalla) != nullptr; }); }));
    auto rows = [&] {
        return bobba.in([] {
            auto chat = member<ChatMediator>(SmallWorld::kChatContext, ChatMediator::NAME);
            return chat ? chat->panel()->chatContainer()->rows() : std::vector<std::string>{};
        });
    };
    small.accountingService().setCoins(kSmalla, 100);
    ASSERT_TRUE(both([&] { return shownBalance(smalla) == 100; })) << shownBalance(smalla);
    small.gamingService().setNextSpins({{"BAR", "SEVEN", "BELL", 10}});
    smalla.in([] { Contexts::resolve({Text(SmallWorld::kSlotMachineContext)}, [](const std::vector<Value>&) {}); });
    ASSERT_TRUE(both([&] { return smalla.hasContext(SmallWorld::kSlotMachineContext); }));
    auto machine = smalla.in(
        [] { return member<SlotMachineMediator>(SmallWorld::kSlotMachineContext, SlotMachineMediator::NAME); });
    ASSERT_TRUE(machine);
    smalla.in([] { Contexts::get(SmallWorld::kSlotMachineContext)->as<ISlotMachine>().openSlotMachine(Text("Red")); });
    ASSERT_TRUE(both([&] { return smalla.in([&] { return machine->window()->parent() != nullptr; }); }));
    smalla.advance(500);  // the buttons' fades back
    const std::string line = "Smalla: [Smalla won 10 coins]";
    const auto before = rows();
    EXPECT_EQ(std::count(before.begin(), before.end(), line), 0);
    smalla.in([&] { machine->window()->pressSpin(); });
    ASSERT_TRUE(both([&] {
        const auto listed = rows();
        return std::count(listed.begin(), listed.end(), line) == 1;
    })) <<
        [&] {
            std::string listed;
            for (const auto& r : rows()) listed += r + " | ";
            return listed;
        }();
    smalla.in([&] { machine.reset(); });
}

}  // namespace
}  // namespace kalvo::app
