/*
 * Runs the item manager on a manual clock with recorded neighbours, and checks its reward
 * reminders and its energy purchase. For reminders, the test answers the manager's load or pushes
 * one descriptor, then advances the loop until a periodic check moves due entries from the active
 * list to the alert stack. For energy, the manager opens a dialog, the product cache's request is
 * answered with a price, and a buy ends either at the inventory or at the billing screen. Nothing
 * answers by itself: loads, product requests and purchases stay open until the test replies. The
 * clock, the user's room and coins, and the client log are shared by all steps of a test, so times
 * and logged counts add up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Messages.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/room/Room.gen.h"
#include "module/alert/MessagingData.h"
#include "module/alert/MessagingMediator.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/hlo/HloMembers.h"
#include "module/world2/hlo/controller/FunctionalItemInventoryController.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/controller/HLONeedsPool.h"
#include "module/world2/hlo/controller/ProductCacheController.h"
#include "module/world2/hlo/view/HLOAquireEnergyDialog.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/context/ContextManager.h"
#include "support/client/RecordingMember.h"

namespace kalvo::worldservices {
namespace {

using Texts = std::vector<std::string>;

// The messaging manager's user handlers, which the test calls as the user channel would.
class UserChannel : public ControllerMediator, public IMessagingManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("MessagingManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMessagingManager::desc}; }
    void addUserHandlers(std::shared_ptr<Object> handlers, bool) override { maps.push_back(handlers); }
    // Handlers are matched by pointer, so removal needs the same object that was added; every
    // equal entry goes, and an unknown one changes nothing.
    void removeUserHandlers(std::shared_ptr<Object> handlers, bool) override { std::erase(maps, handlers); }
    // Wraps the body in a message whose header carries the type, then calls the handler stored
    // under that type in each registered map. Maps without the type are passed over, and so are
    // entries from which no handler can be obtained.
    void deliver(const std::string& type, Value body) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text(type)));
        message->body = std::move(body);
        auto event = std::make_shared<platform::MessageEvent>(Text(platform::MessageEvent::MESSAGE), message);
        // The loop walks a copy of the list, because a handler may add or remove maps while it
        // runs, which would invalidate iterators into the member itself.
        for (const auto& map : std::vector(maps))
            if (map->has(type))
                if (auto fn = MessageHandlerDescriptor::handlerOf(map->get(type))) {
                    const Value args[] = {Value(std::static_pointer_cast<Object>(event))};
                    fn->call(Args(args, 1));
                }
    }
    std::vector<std::shared_ptr<Object>> maps;
};

// The inventory's energy purchases: "<sku> <amount> <purchase type> <currency>", answered by the test.
class Inventory : public ControllerMediator, public IInventory::Unbuilt {
public:
    Text getMediatorName() const override { return Text("Inventory"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IInventory::desc}; }
    void buyFunctionalItem(Text sku, int32_t amount, std::shared_ptr<IResponder> responder,
                           std::shared_ptr<PurchaseType> type, std::shared_ptr<ProductCurrency> currency) override {
        // A null type or currency is written as "none", so a purchase lacking one shows up in the
        // compared text instead of crashing the test.
        bought.push_back(sku.str() + " " + std::to_string(amount) + " " + (type ? type->val().str() : "none") + " " +
                         (currency ? currency->val().str() : "none"));
        // The responder is only stored, at the same index as its text in bought. The purchase
        // therefore stays pending until a test calls result or fault on it.
        responders.push_back(std::move(responder));
    }
    Texts bought;
    std::vector<std::shared_ptr<IResponder>> responders;
};

// Builds a descriptor as the server would send it, with the time left in seconds; the manager
// turns that into a due time in milliseconds on the loop's clock. Isrn, path and key together
// identify the item, while the sku is the same for all.
Value timeoutValue(const std::string& isrn, const std::string& path, const std::string& key, int32_t seconds) {
    auto d = std::make_shared<RewardTimeoutDescriptor>();
    d->setIsrn(Text(isrn));
    d->setPath(Text(path));
    d->setKey(Text(key));
    d->setSku(Text("LAMP"));
    d->setTimeout(seconds);
    return Value(std::static_pointer_cast<Object>(d));
}

// The item manager on a manual clock with its data neighbours, the user channel, the
// notification centre, billing, the inventory and analytics; the user stands in "1-3100-0".
class HloRemindersTest : public WorldServicesTest {
protected:
    HloRemindersTest() {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        registerHloTypeBridges(TypeBridges::of(client.runtime()));
        // The channel goes onto the facade of the RPC manager's context before the manager is set
        // up, since the manager adds its handlers while starting.
        Contexts::available(contexts::RPCManager)->facade()->registerMediator(channel);
        client.context(contexts::FunctionalItemInventory, std::make_shared<FunctionalItemInventoryController>());
        client.context(contexts::HLOFIProductCache, cache);
        client.context(contexts::HLONeedsPool, std::make_shared<HLONeedsPool>());
        client.context(contexts::Alert, data, office);
        client.context(contexts::Billing, billing);
        client.context(contexts::Inventory, inventory);
        client.context(contexts::Analytics, pages);
        // The manager comes last: on starting it sends its first load and registers for pushed
        // changes, so its neighbours have to be in place by then. Every test thus begins with load
        // 0 already waiting for an answer.
        client.context(contexts::HLOManager, manager);
    }

    // Loads are counted from 0 in the order they were sent, and the one sent at start is number 0.
    testing::RecordingRPCManager::Call& loadCall(std::size_t i) {
        return *callsOf("getRewardTimeoutDescriptors").at(i);
    }
    // Due times are reckoned from the clock at the moment of the answer, not of the request, so a
    // test that advances the loop first shifts them.
    void answerLoad(std::size_t i, ValueList descriptors) {
        answer(loadCall(i), Value(std::make_shared<ArrayCollection>(std::move(descriptors))));
    }
    void push(Value descriptor) { channel->deliver(std::string(HLOManager::REWARD_TIMEOUT_CHANGED), descriptor); }
    // combinedKey -> due time, in list order.
    std::vector<std::pair<std::string, double>> active() {
        std::vector<std::pair<std::string, double>> out;
        for (const Value& v : manager->activeRewardTimeouts()->items())
            if (auto d = v.as<RewardTimeoutDescriptor>())
                out.emplace_back(d->combinedKey().str(), d->calculatedTimeoutTime());
        return out;
    }
    double now() { return client.loop().getTimer(); }

    // An item "O<n>" in container "C<n>" of the room (no room: a container outside any room).
    std::shared_ptr<World2PersistableObjectImpl> item(const std::string& isrn) {
        // The number is the count of items made so far, so the order of calls decides the names:
        // the first item is O0 in C0, the second O1 in C1. Descriptors meant for these items must
        // use the same names.
        const std::string n = std::to_string(items.size());
        auto container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("C" + n));
        if (!isrn.empty()) {
            auto room = std::make_shared<World2Room>();
            room->setIsrn(Text(isrn));
            rooms.push_back(room);
            container->setParent(room);
        }
        auto object = std::make_shared<World2PersistableObjectImpl>();
        object->setUid(Text("O" + n));
        object->setParent(container);
        // The fixture keeps rooms, containers and items in its vectors, so the whole parent chain
        // lives as long as the test.
        containers.push_back(container);
        items.push_back(object);
        return object;
    }

    std::shared_ptr<UserChannel> channel = std::make_shared<UserChannel>();
    std::shared_ptr<ProductCacheController> cache = std::make_shared<ProductCacheController>();
    // The reminders in the notification centre's alert stack: their keys, then their messages.
    Texts reminders() const {
        Texts keys;
        for (const Value& v : data->alertStack()->items())
            if (auto e = v.as<NotificationEnvelope>()) keys.push_back(e->key().str());
        return keys;
    }
    // Gives null when the entry is no envelope or holds another kind of content, so callers check
    // the result before reading it.
    std::shared_ptr<LocalRewardActiveMessage> reminder(std::size_t i) const {
        auto e = data->alertStack()->getItemAt(i).as<NotificationEnvelope>();
        return e ? e->content().as<LocalRewardActiveMessage>() : nullptr;
    }

    std::shared_ptr<MessagingData> data = std::make_shared<MessagingData>();
    std::shared_ptr<MessagingMediator> office = std::make_shared<MessagingMediator>();
    std::shared_ptr<testing::RecordingMember<IBilling>> billing =
        std::make_shared<testing::RecordingMember<IBilling>>("BillingMediator", client.log());
    std::shared_ptr<Inventory> inventory = std::make_shared<Inventory>();
    std::shared_ptr<testing::RecordingMember<IAnalytics>> pages =
        std::make_shared<testing::RecordingMember<IAnalytics>>("Analytics", client.log());
    std::shared_ptr<HLOManager> manager = std::make_shared<HLOManager>();
    std::vector<std::shared_ptr<World2Room>> rooms;
    std::vector<std::shared_ptr<World2ObjectContainerImpl>> containers;
    std::vector<std::shared_ptr<World2PersistableObjectImpl>> items;
};

// --- reward timeouts

TEST_F(HloRemindersTest, StartAsksFiveHoursAheadAndKeepsEachRewardThatRunsOutOncePerItem) {
    ASSERT_EQ(callsOf("getRewardTimeoutDescriptors").size(), 1u);
    EXPECT_EQ(loadCall(0).destination, "RoomManagementService");
    ASSERT_EQ(loadCall(0).args.size(), 1u);
    EXPECT_EQ(loadCall(0).args[0].asNumber(), 5);
    EXPECT_EQ(channel->maps.size(), 1u) << "the pushed changes are heard on the user channel";

    client.loop().advance(1000);
    // Answered at 1000 ms. The two descriptors for O0 share one combined key, so the 90 seconds of
    // the later one replace the 60 of the first: 1000 + 90 * 1000 = 91000. O1 has 0 seconds left
    // and gets no entry.
    answerLoad(0, {timeoutValue("0-4711-0", "children.C0", "O0", 60), timeoutValue("0-4711-0", "children.C1", "O1", 0),
                   timeoutValue("0-4711-0", "children.C0", "O0", 90)});
    const std::vector<std::pair<std::string, double>> expected{{"0-4711-0children.C0O0", 1000 + 90000.0}};
    EXPECT_EQ(active(), expected) << "no entry for a timeout of 0; the second descriptor of an item sets its time";
}

TEST_F(HloRemindersTest, APushedTimeoutOfZeroForAnUnknownItemIsIgnoredAndOneOf120BecomesDue) {
    answerLoad(0, {});
    push(timeoutValue("0-4711-0", "children.C0", "O0", 0));
    EXPECT_TRUE(active().empty());
    client.loop().advance(2000);
    // The same item is now taken up, because time is left: pushed at 2000 ms with 120 seconds, it
    // is due at 122000.
    push(timeoutValue("0-4711-0", "children.C0", "O0", 120));
    const std::vector<std::pair<std::string, double>> expected{{"0-4711-0children.C0O0", 2000 + 120000.0}};
    EXPECT_EQ(active(), expected);

    // A later zero for the known item makes it due at once.
    client.loop().advance(1000);
    push(timeoutValue("0-4711-0", "children.C0", "O0", 0));
    EXPECT_EQ(active(), (std::vector<std::pair<std::string, double>>{{"0-4711-0children.C0O0", 3000.0}}));
    // The clock stands at 3000, so this lands exactly on the first check. The entry, due since
    // 3000, turns into a reminder there; becoming due does not raise one by itself.
    client.loop().advance(HLOManager::REWARD_TIMEOUT_CHECK_MS - 3000);
    EXPECT_EQ(reminders(), Texts{"REWARDACTIVE_0-4711-0children.C0O0"});
    EXPECT_TRUE(active().empty());
}

TEST_F(HloRemindersTest, TheFiveMinuteCheckRemindsOnceOfADueRewardElsewhereAndDropsOneOfTheUsersRoom) {
    // Three fates at the first check, at 300000 ms: O0 is due at 60000 in another room and is
    // reminded of, O1 is due at the same time but lies in the user's room "1-3100-0", and O2 is
    // due only at 500000 and stays.
    answerLoad(0, {timeoutValue("0-4711-0", "children.C0", "O0", 60), timeoutValue("1-3100-0", "children.C1", "O1", 60),
                   timeoutValue("0-4711-0", "children.C2", "O2", 500)});
    // One millisecond before the check, both 60-second entries are long overdue, yet no reminder
    // exists.
    client.loop().advance(HLOManager::REWARD_TIMEOUT_CHECK_MS - 1);
    EXPECT_TRUE(reminders().empty());
    client.loop().advance(1);
    ASSERT_EQ(reminders(), Texts{"REWARDACTIVE_0-4711-0children.C0O0"}) << "keyed as a cancel removes it";
    auto message = reminder(0);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->isrn().str(), "0-4711-0");
    EXPECT_EQ(message->path().str(), "children.C0");
    EXPECT_EQ(message->key().str(), "O0");
    EXPECT_EQ(message->sku().str(), "LAMP");
    EXPECT_EQ(message->combinedKey().str(), "0-4711-0children.C0O0");
    ASSERT_EQ(active().size(), 1u) << "both due entries leave, alerted or not";
    EXPECT_EQ(active()[0].first, "0-4711-0children.C2O2");

    // The user went to that room meanwhile: its reward runs out without a reminder.
    user->room = Text("0-4711-0");
    // The second check comes at 600000, past the 500000 of O2. The room is compared at the time of
    // the check, so the move made just before counts, and the earlier reminder stays in the stack.
    client.loop().advance(HLOManager::REWARD_TIMEOUT_CHECK_MS);
    EXPECT_EQ(reminders(), Texts{"REWARDACTIVE_0-4711-0children.C0O0"});
    EXPECT_TRUE(active().empty());
}

TEST_F(HloRemindersTest, TheListIsLoadedAgainAtTheFirstCheckMoreThan17700000MsAfterTheLastLoad) {
    answerLoad(0, {});
    // 17700000 ms is 59 intervals of five minutes, so a check does run at this very moment and
    // finds the age equal to the limit. The next one, at 18000000, is the first to exceed it.
    client.loop().advance(17700000);
    EXPECT_EQ(callsOf("getRewardTimeoutDescriptors").size(), 1u) << "exactly 4 h 55 min is not more";
    client.loop().advance(HLOManager::REWARD_TIMEOUT_CHECK_MS);
    ASSERT_EQ(callsOf("getRewardTimeoutDescriptors").size(), 2u);
    EXPECT_EQ(loadCall(1).args.at(0).asNumber(), 5);
    answerLoad(1, {timeoutValue("0-4711-0", "children.C0", "O0", 30)});
    EXPECT_EQ(active().size(), 1u);

    // A failed load leaves the list as it was and is retried one interval later.
    client.loop().advance(17700000 + HLOManager::REWARD_TIMEOUT_CHECK_MS);
    ASSERT_EQ(callsOf("getRewardTimeoutDescriptors").size(), 3u);
    // This becomes the only entry. The 30-second one from the second load was due at 18030000 and
    // left the list at the check after that, so the size of 1 below shows that the failure did not
    // clear the pushed entry.
    push(timeoutValue("0-4711-0", "children.C5", "O5", 3000));
    fail(loadCall(2), "Server.Error");
    EXPECT_EQ(active().size(), 1u);
    // The failed load was sent at 36000000. At 53700000 its age is exactly 17700000, which is not
    // enough, and the check at 54000000 sends the fourth.
    client.loop().advance(17700000);
    EXPECT_EQ(callsOf("getRewardTimeoutDescriptors").size(), 3u);
    client.loop().advance(HLOManager::REWARD_TIMEOUT_CHECK_MS);
    EXPECT_EQ(callsOf("getRewardTimeoutDescriptors").size(), 4u);
}

TEST_F(HloRemindersTest, CancellingRemovesAWaitingEntryOrElseTheReminderOfTheItem) {
    // Created in this order the items become O0, O1 and O2, which is what ties the first two to
    // the descriptors below. The third has no room.
    auto waiting = item("0-4711-0");
    auto alerted = item("0-4711-0");
    auto outside = item("");
    answerLoad(0,
               {timeoutValue("0-4711-0", "children.C0", "O0", 600), timeoutValue("0-4711-0", "children.C1", "O1", 60)});
    // At 300000 the entry of O1, due at 60000, has become a reminder, while that of O0 is due at
    // 600000 and still waits. Each cancel below thus meets a different state.
    client.loop().advance(HLOManager::REWARD_TIMEOUT_CHECK_MS);
    ASSERT_EQ(reminders(), Texts{"REWARDACTIVE_0-4711-0children.C1O1"});
    ASSERT_EQ(waiting->getPath().str(), "children.C0");

    manager->cancelRewardTimeout(waiting);
    EXPECT_TRUE(active().empty());
    EXPECT_EQ(reminders(), Texts{"REWARDACTIVE_0-4711-0children.C1O1"}) << "a waiting entry has no reminder to remove";

    manager->cancelRewardTimeout(alerted);
    // An item outside any room has neither entry nor reminder here, and cancelling it must pass
    // without harm.
    manager->cancelRewardTimeout(outside);
    // The stack is looked at after one turn of the loop, which gives deferred work a chance to
    // finish.
    client.loop().runOnce();
    EXPECT_TRUE(reminders().empty());
}

// --- energy

class HloEnergyTest : public HloRemindersTest {
protected:
    // The cache's request for the energy product, answered with the unit price given.
    void answerEnergy(const std::string& price) {
        auto asked = callsOf("getHlosOrFisBySku");
        // Exactly one request may have been sent so far, so this helper fits after the first
        // opening of the dialog. The cache keeps the product, and later dialogs send no further
        // request.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(answerItems(asked[0]->args.at(0)).size(), 1u);
        auto product = std::make_shared<ProductImpl>();
        // The sku has to be the one the dialog buys, and the price is text for a single unit. A
        // dialog sells 100 units, so "5" gives a total of 500.
        product->setSku(Text("energy"));
        auto attributes = makeObject();
        attributes->set(Text("price"), Value(Text(price)));
        attributes->set(Text("title"), Value(Text("Energy")));
        product->setAttributes(attributes);
        answer(*asked[0], Value(std::make_shared<Array>(ValueList{Value(std::static_pointer_cast<Object>(product))})));
    }
    // Sets both the status and the discount, which is a percentage: with 20, a total of 500 falls
    // to 400.
    void vip(int32_t discount) {
        user->own->baseProfileInfo()->setVipStatus(std::make_shared<VipStatus>(Text("VIP")));
        user->own->setVipDiscount(discount);
    }
    // Asks the manager anew on each call, so it turns null as soon as the dialog is closed and a
    // test never looks at a closed one by mistake.
    std::shared_ptr<HLOAquireEnergyDialog> dialog() { return manager->energyDialog(); }
};

TEST_F(HloEnergyTest, TwoCallsOpenOneDialogThatFillsOnceTheProductArrives) {
    manager->aquireEnergy();
    manager->aquireEnergy();
    EXPECT_EQ(client.log()->of("trackPage"), Texts{"trackPage /client/HLO/acquireItemOpen/topBar"});
    EXPECT_EQ(gui->log, Texts{"add HLOAquireEnergyDialog"});
    ASSERT_TRUE(dialog());
    EXPECT_FALSE(dialog()->isAcvtive());
    // The product has not arrived, so there is no price yet; the press must be dropped, not
    // queued, as a later answer must not trigger a purchase.
    dialog()->buy();
    EXPECT_TRUE(inventory->bought.empty()) << "an inactive dialog buys nothing";

    answerEnergy("5");
    EXPECT_TRUE(dialog()->isAcvtive());
    EXPECT_EQ(dialog()->price(), 500);
    EXPECT_EQ(dialog()->productText().str(), "100xEnergy");

    // Closed by its close button: the next call opens a new one.
    dialog()->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE)));
    EXPECT_FALSE(dialog());
    manager->aquireEnergy();
    EXPECT_EQ(gui->log,
              (Texts{"add HLOAquireEnergyDialog", "remove HLOAquireEnergyDialog", "add HLOAquireEnergyDialog"}));
    EXPECT_EQ(client.log()->count("trackPage"), 2u);
    EXPECT_TRUE(dialog()->isAcvtive()) << "the product is known now";
}

// One row of the price table: the VIP discount, the user's coins and the billing switch go in; the
// shown total, whether the inventory is asked, and the number of billing screens are expected.
struct PriceCase {
    const char* name;
    int32_t discount;  // -1: no VIP
    int32_t balance;
    bool billingOn;
    int32_t price;
    bool buys;
    int billing;
};

class HloEnergyPriceTest : public HloEnergyTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(HloEnergyPriceTest, TooFewCoinsOpenBillingAndBuyNothingElseTheInventoryBuys100EnergyForCoins) {
    const PriceCase& c = GetParam();
    // The switch and the discount are set before the dialog opens, so that both are in force for
    // its price and for the purchase.
    if (!c.billingOn) features::disable(features::billing);
    if (c.discount >= 0) vip(c.discount);
    user->coins = c.balance;
    manager->aquireEnergy();
    answerEnergy("5");
    EXPECT_EQ(dialog()->price(), c.price);
    dialog()->buy();
    // The balance must reach the discounted total, and equality is enough: 500 coins buy for 500
    // and 400 for the VIP's 400, while 499 and 399 do not. With billing off, a short balance leads
    // to neither a purchase nor a screen.
    EXPECT_EQ(inventory->bought, c.buys ? Texts{"energy 100 FUNCTIONAL_ITEM COINS"} : Texts{});
    EXPECT_EQ(static_cast<int>(client.log()->count("showBillingScreen")), c.billing);
    EXPECT_TRUE(dialog()) << "the dialog waits for the purchase's answer or for the coins";
}

INSTANTIATE_TEST_SUITE_P(Prices, HloEnergyPriceTest,
                         ::testing::Values(PriceCase{"Coins499For500", -1, 499, true, 500, false, 1},
                                           PriceCase{"Coins500For500", -1, 500, true, 500, true, 0},
                                           PriceCase{"VipDiscount20", 20, 400, true, 400, true, 0},
                                           PriceCase{"VipOneCoinShort", 20, 399, true, 400, false, 1},
                                           PriceCase{"BillingSwitchedOff", -1, 10, false, 500, false, 0}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

// An inventory that cannot be loaded buys nothing and leaves the dialog ready: the next press asks again.
TEST_F(HloEnergyTest, AnInventoryThatFailsToLoadLeavesTheDialogReadyAndTheNextBuyTriesAgain) {
    // More than the total of 500, so the balance check passes and the purchase gets as far as
    // needing the inventory.
    user->coins = 1000;
    auto& contextManager = client.facade().getContextManager();
    std::vector<ContextLoader*> loads;
    // Catches each loader instead of letting it finish, so the test decides when a load fails.
    // Deleting the context registered by the fixture is what makes the purchase start a load at
    // all.
    contextManager.setDefinitionSource([&](ContextLoader& loader) { loads.push_back(&loader); });
    contextManager.deleteContext(Text(contexts::Inventory));
    manager->aquireEnergy();
    answerEnergy("5");
    dialog()->buy();
    ASSERT_EQ(loads.size(), 1u) << "the inventory is loaded for the purchase";
    // While the inventory is loading the dialog is inactive, which blocks a second press; the
    // failure has to make it active again, or the user could never retry.
    EXPECT_FALSE(dialog()->isAcvtive());
    loads[0]->fail();
    ASSERT_TRUE(dialog());
    EXPECT_TRUE(dialog()->isAcvtive());

    dialog()->buy();
    ASSERT_EQ(loads.size(), 2u) << "the next press asks for the inventory again";
    loads[1]->fail();
    EXPECT_TRUE(inventory->bought.empty());
}

TEST_F(HloEnergyTest, ThePurchasesAnswerClosesTheDialogExceptForMissingCreditWhichOpensBilling) {
    user->coins = 1000;
    struct Case {
        // A null fault stands for success and is checked before use, both for the trace text and
        // for the reply.
        const char* fault;  // none: a result
        bool open;
        // A running total, because the log is not cleared between cases. The last case expects 1
        // from the case before it, meaning that a server error adds no billing screen.
        int billing;
    };
    const Case cases[] = {
        {nullptr, false, 0}, {"IllegalState.InsufficientCredit", true, 1}, {"Server.Error", false, 1}};
    bool answered = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault ? c.fault : "result");
        // Only the first two cases open a dialog. Missing credit leaves the second one open, and
        // the third case buys through it again.
        if (!dialog()) manager->aquireEnergy();
        if (!answered) answerEnergy("5");
        answered = true;
        dialog()->buy();
        ASSERT_FALSE(inventory->responders.empty());
        // The latest purchase is the one to answer; earlier responders remain in the list and have
        // already had their reply.
        auto responder = inventory->responders.back();
        if (c.fault)
            responder->fault(faultEvent(c.fault));
        else
            responder->result(Value(std::make_shared<platform::ResultEvent>(Value(0), nullptr, nullptr)));
        EXPECT_EQ(dialog() != nullptr, c.open);
        EXPECT_EQ(static_cast<int>(client.log()->count("showBillingScreen")), c.billing);
    }
    // Three recorded purchases show that the dialog left open after missing credit accepted
    // another press.
    EXPECT_EQ(inventory->bought.size(), 3u);
}

}  // namespace
}  // namespace kalvo::worldservices
