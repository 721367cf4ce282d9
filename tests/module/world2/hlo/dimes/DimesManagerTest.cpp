/*
 * Tests the dimes manager's dialogs with the server calls, the inventory, the property bundles,
 * billing and the world bus all under the test's control. A request goes in through the manager's
 * context, the test picks the logged server call and answers or fails it by hand, and the windows
 * and logs show the outcome. Because nothing is answered by itself, a test can stop between
 * request and answer and look at the state in between. The manager keeps menus, bundles and the
 * last item from one opening to the next, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/features/FeatureHost.h"
#include "domain/WorldServices.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/hlo/dimes/DimesAlertWindow.h"
#include "module/world2/hlo/dimes/DimesBundleWindow.h"
#include "module/world2/hlo/dimes/DimesExchangeWindow.h"
#include "module/world2/hlo/dimes/DimesManager.h"
#include "module/world2/hlo/dimes/SortedFunctionalItemsForDimesExchange.h"
#include "platform/events/Event.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextDeclaration.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "support/client/RecordingMember.h"

namespace kalvo::worldservices {
namespace {

// A pending-data wait that the test ends.
struct Pending {
    std::shared_ptr<PendingState> state;
    // Callers that ask before the data arrives share one state, so a single arrival answers them
    // all.
    [[noreturn]] void raise() {
        if (!state) state = std::make_shared<PendingState>();
        throw ItemPendingError(state);
    }
    void arrive() {
        // The state is taken out before the responders run, so a responder that asks again and is
        // refused gets a new wait instead of joining the finished one. Without a wait under way
        // this does nothing.
        auto waiting = std::move(state);
        // Runs over a copy of the responders, so the loop holds if one of them changes the list.
        if (waiting)
            for (const auto& r : std::vector(waiting->responders)) r->result(Value());
    }
};

// The neighbours of the dimes manager that answer from their data: the functional item
// inventory and the property bundles, each recording what it is asked.
class Neighbours : public ControllerMediator,
                   public IFunctionalItemInventoryController::Unbuilt,
                   public IPropertyManager::Unbuilt {
public:
    // The class implements both interfaces, but an instance offers just the one given here; the
    // fixture makes one instance for the inventory and another for the properties.
    explicit Neighbours(const InterfaceDesc* answers) : answers_(answers) {}
    Text getMediatorName() const override { return Text("Neighbour"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {answers_}; }

    uint32_t getFunctionalItemAmount(Text sku) override {
        // While the inventory counts as not loaded, the question ends in a pending error that
        // inventory.arrive() later resolves. After that an unknown sku is entered with an amount
        // of 0.
        if (!inventoryLoaded) inventory.raise();
        return amounts[sku.str()];
    }
    bool decrementFunctionalItemAmount(Text sku, uint32_t amount) override {
        // Logged before the check, so a refused request shows in the log too. Taking 5 of 4 helps
        // returns false and leaves the 4; taking 5 of 20 coffees leaves 15.
        log.push_back("decrement " + sku.str() + " " + std::to_string(amount));
        if (amounts[sku.str()] < amount) return false;
        amounts[sku.str()] -= amount;
        return true;
    }
    void ensureBundle(Text name) override {
        log.push_back("ensure " + name.str());
        if (!bundleLoaded) bundle.raise();
    }
    // Bundle name and last argument are ignored; the key alone decides, and an unknown key gives
    // an empty Text.
    Text getBundleProp(Text, Text key, int32_t) override {
        auto it = rooms.find(key.str());
        return it == rooms.end() ? Text() : Text(it->second);
    }

    bool inventoryLoaded = true;
    Pending inventory;
    std::map<std::string, uint32_t> amounts{{"energy", 9}, {"help", 4}, {"coffee", 20}, {"cake", 3}};
    bool bundleLoaded = true;
    Pending bundle;
    // The room test gets the first entry for age 17 and the second for age 18.
    std::map<std::string, std::string> rooms{{"Dimex -18: 02_DimesTeen", "1-3206-0-0"},
                                             {"Dimes +18: 01_Dimes", "1-3029-0"}};
    std::vector<std::string> log;

private:
    const InterfaceDesc* answers_;
};

// Builds the answer to getFIExchangeRates. Items stay in the order given, so a different order in
// the window is the client's own sorting.
Value menu(const std::vector<std::pair<const char*, int>>& items) {
    auto list = makeArray();
    for (const auto& [sku, rate] : items) {
        auto product = std::make_shared<Product>();
        product->setSku(Text(sku));
        auto item = std::make_shared<FIExchangeItem>();
        item->setFunctionalItem(product);
        item->setExchangeRate(rate);
        list->push(Value(std::static_pointer_cast<Object>(item)));
    }
    auto result = std::make_shared<FIExchangeRateResult>();
    result->setFiList(Value(std::static_pointer_cast<Object>(list)));
    return Value(std::static_pointer_cast<Object>(result));
}

// Builds the answer to getDimesExchangeBundles. The order matters to the tests, since a window's
// buy() takes the position in this list.
Value bundles(const std::vector<std::pair<const char*, int>>& list) {
    auto out = makeArray();
    for (const auto& [id, coins] : list) {
        auto b = std::make_shared<DimesExchangeBundle>();
        b->setBundleId(Text(id));
        b->setCoins(coins);
        out->push(Value(std::static_pointer_cast<Object>(b)));
    }
    return Value(std::static_pointer_cast<Object>(out));
}

// The dimes manager in "com.kalvo.world2::DimesManager" for user 4711 with 40 dimes and 500
// coins, who may buy bundles, in room "1-3100-0".
class DimesManagerTest : public WorldServicesTest {
protected:
    // Profile values and neighbours are in place before the manager gets its context, so it finds
    // them from its first request on.
    DimesManagerTest() {
        user->own->setDimes(40);
        user->own->setBuyDimesEnabled(true);
        user->own->setAge(30);
        user->coins = 500;
        client.context(contexts::FunctionalItemInventory, inventory);
        client.context(contexts::PropertyManager, properties);
        client.context(contexts::Billing, billing);
        client.context(contexts::WorldBus, worldBus);
        client.context(contexts::DimesManager, manager);
    }
    IDimesManager::Stub dimes() { return IDimesManager::Stub(Contexts::get(contexts::DimesManager)); }
    // Opens the exchange window over a menu of coffee (rate 2) and cake (rate 5).
    void openExchange(Text fi = Text()) {
        // The manager may reuse a menu it already has, and then no new call is logged. Comparing
        // the counts keeps the helper from answering an old call a second time.
        const std::size_t before = callsOf("getFIExchangeRates").size();
        dimes().aquireDimes(fi);
        if (callsOf("getFIExchangeRates").size() > before)
            answer(*callsOf("getFIExchangeRates").back(), menu({{"coffee", 2}, {"cake", 5}}));
        // A failure here leaves this helper but not the test that called it.
        ASSERT_NE(manager->exchangeWindow(), nullptr);
    }
    // Puts in a whole new base profile, which replaces any earlier one.
    void setVip(const char* status) {
        auto base = std::make_shared<BaseProfileInfo>();
        base->setVipStatus(std::make_shared<VipStatus>(Text(status)));
        user->own->setBaseProfileInfo(base);
    }

    std::shared_ptr<Neighbours> inventory = std::make_shared<Neighbours>(&IFunctionalItemInventoryController::desc);
    std::shared_ptr<Neighbours> properties = std::make_shared<Neighbours>(&IPropertyManager::desc);
    // Billing and the world bus record in logs of their own.
    std::shared_ptr<testing::RecordingMember<IBilling>> billing =
        std::make_shared<testing::RecordingMember<IBilling>>("Billing", std::make_shared<CallLog>());
    std::shared_ptr<testing::RecordingMember<IWorldController>> worldBus =
        std::make_shared<testing::RecordingMember<IWorldController>>("WorldBus", std::make_shared<CallLog>());
    std::shared_ptr<DimesManager> manager = std::make_shared<DimesManager>();
};

TEST_F(DimesManagerTest, TheExchangeOpensOnceTheMenuTheInventoryAndTheRatesAreThere) {
    // The excluded skus come as one comma-separated text and are set before the menu is requested.
    dimes().addExcludedExchangeFIs(Text("energy,help"));
    inventory->inventoryLoaded = false;
    dimes().aquireDimes();
    auto asked = callsOf("getFIExchangeRates");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0]->args.at(0).isNullish()) << "no item to preselect";
    EXPECT_TRUE(toBoolean(asked[0]->args.at(1)));
    // The excluded energy has the highest rate, 9, and help the next, 7. If the exclusion failed,
    // they would stand ahead of cake with 5 and coffee with 2.
    answer(*asked[0], menu({{"energy", 9}, {"coffee", 2}, {"help", 7}, {"cake", 5}}));
    EXPECT_EQ(manager->exchangeWindow(), nullptr) << "waits for the inventory";
    EXPECT_TRUE(gui->log.empty());

    // The flag is set before the arrival, because the manager asks for the amounts again when the
    // wait ends and would otherwise be put off once more.
    inventory->inventoryLoaded = true;
    inventory->inventory.arrive();
    auto window = manager->exchangeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gui->log, (std::vector<std::string>{"add DimesExchangeWindow"}));
    std::vector<std::string> skus;
    for (const auto& item : manager->exchangeRates()->sortedItems())
        skus.push_back(SortedFunctionalItemsForDimesExchange::skuOf(*item));
    EXPECT_EQ(skus, (std::vector<std::string>{"cake", "coffee"})) << "excluded skus left out, highest rate first";
    EXPECT_EQ(window->dimes(), 40);
    EXPECT_EQ(window->dimesFixRate, 100);
    EXPECT_TRUE(window->buyDimesEnabled());
    EXPECT_FALSE(window->userIsInDimexRoom());
    // With no item asked for, the first of the sorted list is selected: cake at a rate of 5, of
    // which the inventory holds 3.
    EXPECT_EQ(window->fku(), "cake");
    EXPECT_EQ(window->exchangeRate(), 5);
    EXPECT_EQ(window->fiCount(), 3u);

    // While it is open another request changes nothing.
    dimes().aquireDimes(Text("coffee"));
    EXPECT_EQ(manager->exchangeWindow(), window);
    EXPECT_EQ(callsOf("getFIExchangeRates").size(), 1u);
    EXPECT_EQ(gui->log.size(), 1u);

    // The item shown last is preselected next time; the same VIP status reuses the menu.
    window->setFku(Text("coffee"));
    window->dispatchEvent(std::make_shared<Event>(Text("close")));
    EXPECT_EQ(gui->log.back(), "remove DimesExchangeWindow");
    EXPECT_EQ(manager->exchangeWindow(), nullptr);
    dimes().aquireDimes();
    ASSERT_NE(manager->exchangeWindow(), nullptr);
    EXPECT_EQ(manager->exchangeWindow()->fku(), "coffee");
    EXPECT_EQ(callsOf("getFIExchangeRates").size(), 1u);

    // A new VIP status fetches the menu again, for the item preselected.
    manager->exchangeWindow()->dispatchEvent(std::make_shared<Event>(Text("close")));
    // The status goes from none to VIP while no window is open, so the menu kept under the old
    // status no longer counts and the next request calls the server.
    setVip("VIP");
    dimes().aquireDimes();
    ASSERT_EQ(callsOf("getFIExchangeRates").size(), 2u);
    EXPECT_EQ(coerceText(callsOf("getFIExchangeRates")[1]->args.at(0)), "coffee");
}

// A functional-item inventory that cannot be loaded ends the attempt without a window; the next
// request tries again and opens the exchange once the inventory comes up.
TEST_F(DimesManagerTest, AnInventoryThatFailsToLoadLetsTheNextRequestTryAgain) {
    auto& contextManager = client.facade().getContextManager();
    std::vector<ContextLoader*> loads;
    // The source merely notes the loaders, so each load stays open until the test fails it or
    // supplies the context.
    contextManager.setDefinitionSource([&](ContextLoader& loader) { loads.push_back(&loader); });
    // Removes the inventory the fixture put in, which forces the manager to have it loaded.
    contextManager.deleteContext(Text(contexts::FunctionalItemInventory));
    ASSERT_FALSE(Contexts::has(contexts::FunctionalItemInventory));
    dimes().aquireDimes();
    ASSERT_EQ(callsOf("getFIExchangeRates").size(), 1u);
    answer(*callsOf("getFIExchangeRates")[0], menu({{"coffee", 2}, {"cake", 5}}));
    ASSERT_EQ(loads.size(), 1u) << "the inventory is loaded";
    loads[0]->fail();
    EXPECT_EQ(manager->exchangeWindow(), nullptr);
    EXPECT_TRUE(gui->log.empty());

    // Asked again, the inventory comes up once its own dependency is there.
    constexpr const char* kReady = "com.kalvo.test::InventoryReady";
    // The declared state makes the inventory's context depend on the context named by kReady. It
    // can therefore be defined and still not count as ready.
    auto declaration = std::make_shared<ContextDeclaration>();
    declaration->name = Text(contexts::FunctionalItemInventory);
    declaration->states.push_back({Text("initialized"), ContextStateRecord{{{Text("ready"), Text(kReady)}}}});
    loads.clear();
    dimes().aquireDimes();
    ASSERT_EQ(loads.size(), 1u) << "the next request asks for the inventory again";
    contextManager.addContextDefinition(
        std::make_shared<Context>(Text(contexts::FunctionalItemInventory), Text(), declaration));
    // The mediator is registered while the context still waits for its dependency, so the
    // inventory can answer as soon as the context is ready.
    Contexts::get(contexts::FunctionalItemInventory)->facade()->registerMediator(inventory);
    EXPECT_EQ(manager->exchangeWindow(), nullptr);
    // Defining the missing dependency completes the chain, and the request made earlier opens the
    // window without being repeated.
    contextManager.addContextDefinition(std::make_shared<Context>(Text(kReady), Text(), nullptr));
    ASSERT_NE(manager->exchangeWindow(), nullptr);
    EXPECT_EQ(gui->log, (std::vector<std::string>{"add DimesExchangeWindow"}));
}

TEST_F(DimesManagerTest, AnExchangeSendsTheAmountAtTheWindowsRateAndShowsTheAnswer) {
    // Asking for coffee preselects it over cake, which would otherwise come first; its rate of 2
    // is what the exchange has to send.
    openExchange(Text("coffee"));
    auto window = manager->exchangeWindow();
    for (int amount : {0, -3}) window->exchange(amount);
    EXPECT_TRUE(callsOf("exchangeFIToDimes").empty()) << "an amount of 0 or less sends nothing";

    window->exchange(5);
    // The first exchange is still unanswered, so this one is dropped rather than queued.
    window->exchange(5);
    auto sent = callsOf("exchangeFIToDimes");
    ASSERT_EQ(sent.size(), 1u) << "one exchange at a time";
    EXPECT_EQ(coerceText(sent[0]->args.at(0)), "coffee");
    EXPECT_EQ(toInt32(sent[0]->args.at(1)), 5);
    EXPECT_EQ(toInt32(sent[0]->args.at(2)), 2);

    // The answer decrements what was sent, even when the window shows another item by then.
    window->setFku(Text("cake"));
    // The new balance is 40 + 5 * 2 = 50.
    answer(*sent[0], Value(50));
    EXPECT_EQ(inventory->log, (std::vector<std::string>{"decrement coffee 5"}));
    EXPECT_EQ(window->confirmedDimes(), 50);
    EXPECT_EQ(window->dimes(), 50);
    EXPECT_EQ(manager->exchangeWindow(), window) << "the window stays open";
    window->exchange(1);
    EXPECT_EQ(callsOf("exchangeFIToDimes").size(), 2u) << "the answer lets the next exchange go";
}

// VipOnly closes the exchange and opens the alert window, and ExchangeRate shows an alert inside
// the exchange, which stays open. The two other codes change neither.
TEST_F(DimesManagerTest, TwoFaultsAreShownAndEveryOtherIsLeftAlone) {
    struct Case {
        const char* code;
        bool exchangeOpen, rateAlert, vipAlert;
    };
    // The passes share one manager, so the order counts. ExchangeRate comes last: no later case
    // meets a window that already shows a rate alert, and the exchange is still open for the step
    // after the loop.
    for (const auto& c : std::vector<Case>{{"IllegalArgument.VipOnly", false, false, true},
                                           {"IllegalState.Other", true, false, false},
                                           {"Call.Failed", true, false, false},
                                           {"IllegalArgument.ExchangeRate", true, true, false}}) {
        SCOPED_TRACE(c.code);
        // Restores the starting point: an alert left by the pass before is closed, and the
        // exchange is opened again if that pass closed it.
        if (manager->alertWindow()) manager->alertWindow()->dispatchEvent(std::make_shared<Event>(Text("close")));
        if (!manager->exchangeWindow()) openExchange();
        // Kept in a variable because the manager gives up its window on VipOnly, while the rate
        // alert is still read from it afterwards.
        auto window = manager->exchangeWindow();
        window->exchange(1);
        fail(*callsOf("exchangeFIToDimes").back(), c.code);
        EXPECT_EQ(manager->exchangeWindow() != nullptr, c.exchangeOpen);
        EXPECT_EQ(window->rateAlertShown(), c.rateAlert);
        EXPECT_EQ(manager->alertWindow() != nullptr, c.vipAlert);
        if (c.vipAlert) {
            EXPECT_EQ(gui->log.back(), "add DimesAlertWindow");
        }
    }
    // The VIP fault also comes when nothing is open, from the menu request.
    manager->exchangeWindow()->dispatchEvent(std::make_shared<Event>(Text("close")));
    // The new status makes the manager fetch the menu again. With the old one it would open the
    // exchange from the menu it has, and there would be no request to fail.
    setVip("GOLD_VIP");
    dimes().aquireDimes();
    fail(*callsOf("getFIExchangeRates").back(), "IllegalArgument.VipOnly");
    ASSERT_NE(manager->alertWindow(), nullptr);
    manager->alertWindow()->dispatchEvent(std::make_shared<Event>(Text("close")));
    EXPECT_EQ(manager->alertWindow(), nullptr);
    EXPECT_EQ(gui->log.back(), "remove DimesAlertWindow");
}

TEST_F(DimesManagerTest, ABundleAboveTheBalanceOpensBillingAndOneAtItIsBought) {
    dimes().aquireBundles();
    auto fetched = callsOf("getDimesExchangeBundles");
    ASSERT_EQ(fetched.size(), 1u);
    // The user has 500 coins: small costs exactly that and big one coin more, so the two prices
    // lie on either side of the limit.
    answer(*fetched[0], bundles({{"small", 500}, {"big", 501}}));
    auto window = manager->bundleWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->barCount(), 2u);

    // Position 1 is big: 501 is more than 500, so billing is opened and no purchase is sent.
    window->buy(1);
    EXPECT_EQ(billing->recorded().entries(), (std::vector<std::string>{"showBillingScreen null null"}));
    EXPECT_TRUE(callsOf("buyDimes").empty());
    EXPECT_EQ(manager->bundleWindow(), window) << "the bundle window stays open";

    // Billing stays off for the rest of the test. The purchase that follows does not need it,
    // since 500 coins cover small.
    features::disable(features::billing);
    window->buy(1);
    EXPECT_EQ(billing->recorded().entries().size(), 1u) << "without billing nothing happens";

    window->buy(0);
    window->buy(0);
    auto bought = callsOf("buyDimes");
    ASSERT_EQ(bought.size(), 1u) << "one purchase at a time";
    EXPECT_EQ(coerceText(bought[0]->args.at(0)), "small");
    answer(*bought[0], Value(75));
    EXPECT_EQ(window->confirmedValue(), 75);

    // Confirming closes the window, and the next request opens a new one from the bundles already
    // fetched.
    window->confirm();
    EXPECT_EQ(manager->bundleWindow(), nullptr);
    dimes().aquireBundles();
    EXPECT_EQ(callsOf("getDimesExchangeBundles").size(), 1u) << "fetched once";
    ASSERT_NE(manager->bundleWindow(), nullptr);

    // From the bundles to the exchange and back: one dialog at a time.
    manager->bundleWindow()->requestExchange();
    // This is the first time the test needs the exchange menu, so the change of dialog waits for
    // this answer.
    answer(*callsOf("getFIExchangeRates").back(), menu({{"coffee", 2}}));
    EXPECT_EQ(manager->bundleWindow(), nullptr);
    ASSERT_NE(manager->exchangeWindow(), nullptr);
    manager->exchangeWindow()->requestBundles();
    EXPECT_EQ(manager->exchangeWindow(), nullptr);
    EXPECT_NE(manager->bundleWindow(), nullptr);
    // In the log each removal comes before the next addition, so two dialogs are not open
    // together; the last bundle window is left open.
    EXPECT_EQ(gui->log,
              (std::vector<std::string>{"add DimesBundleWindow", "remove DimesBundleWindow", "add DimesBundleWindow",
                                        "remove DimesBundleWindow", "add DimesExchangeWindow",
                                        "remove DimesExchangeWindow", "add DimesBundleWindow"}));
}

TEST_F(DimesManagerTest, AUserWhoMayNotBuyBundlesGetsNoBundleWindow) {
    // Both ways to the bundles are tried: the direct request, and the one from an open exchange,
    // which must stay open when it is refused.
    user->own->setBuyDimesEnabled(false);
    dimes().aquireBundles();
    openExchange();
    manager->exchangeWindow()->requestBundles();
    EXPECT_TRUE(callsOf("getDimesExchangeBundles").empty());
    EXPECT_EQ(manager->bundleWindow(), nullptr);
    EXPECT_NE(manager->exchangeWindow(), nullptr);
}

TEST_F(DimesManagerTest, TheExchangeRoomIsTakenFromTheRoomsBundleByAge) {
    struct Case {
        uint32_t age;
        const char* room;
    };
    // 17 and 18 lie on either side of the age limit, so a limit that is off by one sends one of
    // them to the wrong room.
    for (const auto& c : std::vector<Case>{{17, "1-3206-0-0"}, {18, "1-3029-0"}}) {
        SCOPED_TRACE(c.age);
        user->own->setAge(c.age);
        // The log and the flag are set anew because the pass before left a room change in the one
        // and a loaded bundle in the other.
        worldBus->recorded().clear();
        properties->bundleLoaded = false;
        openExchange();
        manager->exchangeWindow()->requestDimexRoom();
        EXPECT_TRUE(worldBus->recorded().entries().empty()) << "waits for the bundle";
        EXPECT_NE(manager->exchangeWindow(), nullptr);
        // Set before the arrival for the same reason as with the inventory: the repeated request
        // must find the bundle loaded.
        properties->bundleLoaded = true;
        properties->bundle.arrive();
        EXPECT_EQ(worldBus->recorded().entries(), (std::vector<std::string>{std::string("requestRoomChange ") + c.room +
                                                                            " true false false false false"}));
        EXPECT_EQ(manager->exchangeWindow(), nullptr);
    }

    // Already there: the window only closes.
    worldBus->recorded().clear();
    // The user's age is still 18 from the last pass, yet the room for the younger ones counts as
    // being there: the check looks at both rooms, not at the one for the user's age. The extra
    // "-2" after the room's id does not matter.
    user->room = Text("1-3206-0-0-2");
    openExchange();
    EXPECT_TRUE(manager->exchangeWindow()->userIsInDimexRoom());
    manager->exchangeWindow()->requestDimexRoom();
    EXPECT_EQ(manager->exchangeWindow(), nullptr);
    EXPECT_TRUE(worldBus->recorded().entries().empty());

    // Without the feature nothing happens.
    user->room = Text("1-3100-0");
    // Comes last, because the feature stays off for what follows in this test.
    features::disable(features::dimexAvailable);
    openExchange();
    manager->exchangeWindow()->requestDimexRoom();
    EXPECT_NE(manager->exchangeWindow(), nullptr);
    EXPECT_TRUE(worldBus->recorded().entries().empty());
}

TEST_F(DimesManagerTest, TheExchangeRoomIsMatchedByItsIdNotByASubstring) {
    // A room matches if it equals one of the two ids or goes on with a "-" after it. So
    // "1-3029-0-4" is inside and "1-3029-01" is not, as a digit follows the id. "11-3029-0" and
    // "0-1-3029-0" contain an id but do not begin with it, and "1-3206-0" is too short.
    const std::vector<std::pair<const char*, bool>> rooms = {
        {"1-3029-0", true},   {"1-3206-0-0", true},  {"1-3029-0-4", true}, {"1-3206-0-0-1", true}, {"1-3029-01", false},
        {"11-3029-0", false}, {"0-1-3029-0", false}, {"1-3206-0", false},  {"1-3206-0-01", false}, {"", false},
    };
    for (const auto& [room, inside] : rooms) EXPECT_EQ(DimesManager::isDimexRoom(room), inside) << room;
}

TEST_F(DimesManagerTest, DisposeClosesTheOpenDialog) {
    openExchange();
    // Deleting the context disposes the manager in it, and the removal in the log shows that its
    // window went with it.
    client.facade().deleteContext(contexts::DimesManager);
    EXPECT_EQ(gui->log, (std::vector<std::string>{"add DimesExchangeWindow", "remove DimesExchangeWindow"}));
}

}  // namespace
}  // namespace kalvo::worldservices
