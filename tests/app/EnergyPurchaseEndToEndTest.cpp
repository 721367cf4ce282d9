/*
 * Buys energy through the dialog of a WorldClient and checks both ends: what the shop in the small
 * world recorded and what the client reported to billing and analytics. A test first scripts the
 * balance, then builds the client, and start() waits for the room and for that balance before it
 * plugs in the two recorders. openAndBuy() then opens the dialog and presses Buy with the pointer.
 * The offer is 100 units at 5 coins, so the tests stand on either side of 500 coins: 499 leads to
 * billing, 500 to a purchase, and 1000 leaves room for an unwanted second one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/view/HLOAquireEnergyDialog.h"
#include "platform/ui/controls/Button.h"
#include "support/client/WorldClient.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ShopService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using Texts = std::vector<std::string>;

// Takes the billing context's place and only records the IBilling notifications it lists as
// interests, so a test can count calls such as showBillingScreen without any screen opening.
class Billing : public ControllerMediator, public Recording<IBilling> {
public:
    Text getMediatorName() const override { return Text("BillingMediator"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBilling::desc}; }
};

// Beside the client's own analytics member: the pages reported.
class PageRecorder : public ControllerMediator, public Recording<IAnalytics> {
public:
    Text getMediatorName() const override { return Text("PageRecorder"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAnalytics::desc}; }
};

// The small world's user with a coin balance, the energy product at 5 coins a unit, the
// inventory's purchases through the shop, billing and a page recorder.
class EnergyPurchaseEndToEndTest : public ::testing::Test {
protected:
    EnergyPurchaseEndToEndTest() {
        // The dialog offers 100 units, so this unit price of 5 gives the 500 coins that every
        // balance in the tests is measured against.
        small.functionalItemShop().addProduct({.sku = "energy", .attributes = {{"price", "5"}, {"title", "Energy"}}});
    }

    void start(WorldClient& client, int32_t balance) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        // The room can be entered before the balance is known. Without this wait the Buy press
        // could be judged on a balance that has not arrived yet.
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto user = Contexts::available(contexts::User)->as<IUserHost>().authUser();
                return user && user->balance() == balance;
            });
        }));
        client.in([&] {
            // Both recorders go in before any dialog opens, because the page report and the
            // billing call are each expected exactly as recorded from the start. The analytics
            // context must already exist here, as its proxy is dereferenced without a check.
            KalvoFacade::getInstance().createContext(contexts::Billing, Text(), {}, {billing});
            Contexts::available(contexts::Analytics)->facade()->registerMediator(pages);
        });
    }
    // Gives null as long as the manager's context is not available. The callers below dereference
    // the result directly, so they may run only after start() has succeeded.
    static std::shared_ptr<HLOManager> manager() {
        auto context = Contexts::available(HLOManager::CONTEXT);
        return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    }
    static bool hasModalDialog() {
        return Contexts::available(contexts::GuiManager)->as<IGuiManager>().hasModalDialog();
    }
    // Opens the dialog twice, waits for its offer and presses its buy button on the stage.
    void openAndBuy(WorldClient& client) {
        // The second call comes while the first dialog is still there. The single trackPage entry
        // expected below shows that it neither opens nor reports another one.
        client.in([] {
            manager()->aquireEnergy();
            manager()->aquireEnergy();
        });
        ASSERT_TRUE(client.settle([&] { return client.in([] { return manager()->energyDialog()->isAcvtive(); }); }));
        EXPECT_EQ(pages->recorded().of("trackPage"), Texts{"trackPage /client/HLO/acquireItemOpen/topBar"});
        client.in([] {
            auto dialog = manager()->energyDialog();
            EXPECT_TRUE(hasModalDialog());
            // 100 units at 5 coins each make 500.
            EXPECT_EQ(dialog->price(), 500);
            EXPECT_EQ(dialog->productText().str(), "100xEnergy");
        });
        auto button = [] { return manager()->energyDialog()->buyButton(); };
        // A button can be enabled before it is shown, or shown before it can be pressed, and a
        // pointer press needs both.
        ASSERT_TRUE(client.settle([&] { return client.in([&] { return button()->stage() && button()->enabled(); }); }));
        // The press goes to stage coordinates, not to the button object. If the dialog were still
        // moving, a position read too early would make the click miss, so it is read again once it
        // has come to rest.
        ASSERT_TRUE(client.settleStill([&] { return Pointer::middleOf(*button()); }));
        const auto at = client.in([&] { return Pointer::middleOf(*button()); });
        Pointer{client}.click(at.x, at.y);
        // Gives the press time to take effect. The 499-coin test checks its results straight after
        // this, with no wait of its own.
        client.advance(500);
    }

    // The small world answers the balance operation; each test scripts the balance it needs.
    void setBalance(int32_t coins) {
        // Has to run before the client is built, so that the client's balance request finds this
        // answer; start() waits for the same number of coins.
        world.script(testing::AccountingService::destination, testing::AccountingService::transientBalanceOperation, 0,
                     testing::WorldReply::ok(testing::AccountingService::transientBalance(coins, 0, 1)));
    }

    // Members are built in this order: the small world needs the world, and the purchases
    // reference points into the small world's shop service. Clients are locals of the tests, so
    // they are gone before any of these.
    testing::TestWorld world;
    SmallWorld small{world};
    testing::FunctionalItemPurchases& purchases = small.shopService().itemPurchases();
    std::shared_ptr<Billing> billing = std::make_shared<Billing>();
    std::shared_ptr<PageRecorder> pages = std::make_shared<PageRecorder>();
};

TEST_F(EnergyPurchaseEndToEndTest, With499CoinsFor500TheBuyButtonOpensBillingAndBuysNothing) {
    // One coin short of the price, the highest balance that must not buy.
    setBalance(499);
    WorldClient client(small, "a");
    start(client, 499);
    openAndBuy(client);
    EXPECT_EQ(billing->recorded().count("showBillingScreen"), 1u);
    EXPECT_TRUE(purchases.purchases().empty());
    EXPECT_TRUE(client.in([] { return manager()->energyDialog() != nullptr && hasModalDialog(); }))
        << "the dialog stays for when the coins are there";
}

TEST_F(EnergyPurchaseEndToEndTest, With500CoinsTheInventoryBuys100EnergyForCoinsAndTheDialogCloses) {
    // Exactly the price, which must be enough: the comparison has to let an equal balance through.
    setBalance(500);
    WorldClient client(small, "a");
    start(client, 500);
    openAndBuy(client);
    ASSERT_TRUE(client.settle([&] { return !purchases.purchases().empty(); }));
    // One entry per purchase: the user's id, the product, the amount and the currency.
    EXPECT_EQ(purchases.purchases(), Texts{std::to_string(SmallWorld::kUserId) + " energy 100 COINS"});
    ASSERT_TRUE(client.settle([&] { return client.in([] { return manager()->energyDialog() == nullptr; }); }));
    EXPECT_FALSE(client.in(hasModalDialog));
    EXPECT_EQ(billing->recorded().count("showBillingScreen"), 0u);
}

TEST_F(EnergyPurchaseEndToEndTest, BuyPressedTwiceBeforeTheAnswerBuysOnce) {
    // Enough for two purchases of 500, so a second one could not fail for lack of coins; only the
    // client's own guard can stop it.
    setBalance(1000);
    // The first purchase's answer waits, so the second press comes while it is at the server.
    world.script("ShopService", "buyFunctionalItem", 1, testing::WorldReply::asUsual().held("energy"));
    WorldClient client(small, "a");
    start(client, 1000);
    openAndBuy(client);
    // Once the answer is being held, the purchase has certainly reached the server, and the
    // button's state can be checked during that time.
    ASSERT_TRUE(client.settle([&] { return world.waitingCount("energy") == 1; }));
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return !manager()->energyDialog()->buyButton()->enabled(); });
    })) << "Buy is off while the purchase is at the server";
    const auto at = client.in([] { return Pointer::middleOf(*manager()->energyDialog()->buyButton()); });
    Pointer{client}.click(at.x, at.y);
    // The answer is still held here, so a second purchase would have time to go out before the
    // first one ends.
    client.advance(500);
    world.release("energy");
    ASSERT_TRUE(client.settle([&] { return client.in([] { return manager()->energyDialog() == nullptr; }); }));
    // Leaves time after the dialog has closed for a late second purchase to show up in the counts
    // below.
    client.advance(500);
    EXPECT_EQ(purchases.purchases(), Texts{std::to_string(SmallWorld::kUserId) + " energy 100 COINS"});
    // The shop's list shows what was bought; the call count would also reveal a second request
    // that the shop had turned down.
    EXPECT_EQ(world.callCount("ShopService", "buyFunctionalItem"), 1);
}

}  // namespace
}  // namespace kalvo::app
