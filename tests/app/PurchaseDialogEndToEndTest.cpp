/*
 * Runs a whole client against the small world and buys through the inventory's buy dialog,
 * checking both what the panel shows and what the shop service was asked and charged. The fixture
 * plants the products, start() brings the client into the room with a known balance, and buySku()
 * asks the Inventory context to open the panel. Progress is awaited with settle(), while things
 * that must not happen are checked after advance() has given them time. The lookups dialog() and
 * panel() take no client, so the tests call them inside client.in().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "module/inventory/BuyFromRoomPanel.h"
#include "module/inventory/BuySku.h"
#include "module/inventory/GenericBuyDialog.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Label.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

constexpr const char* kSku = "CHAIRSKU";
constexpr const char* kPicture = "resource:/Products/Chair/N.png";
// Has no alpha part, so a drawn pixel is masked with 0xFFFFFF before it is compared: 0xFF2266CC
// matches.
constexpr uint32_t kPictureColour = 0x2266CC;

// Takes the place of the billing module: it does nothing on a notification but record it, and
// listing IBilling's descriptor as its interest is what makes it the receiver of
// showBillingScreen.
class Billing : public ControllerMediator, public Recording<IBilling> {
public:
    Text getMediatorName() const override { return Text("BillingMediator"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBilling::desc}; }
};

// The buy dialog of the small world's user: a chair for 100 coins sold in the user's domain, with
// a blue picture.
class PurchaseDialogEndToEndTest : public ::testing::Test {
protected:
    // Both products cost 100 coins and share the picture; the second differs by its "sex:male"
    // tag, which is what leads the panel into another state.
    PurchaseDialogEndToEndTest() {
        small.repositoryService().putPicture(kPicture, 60, 40, kPictureColour);
        addProduct(kSku, {"virtual:coins"});
        addProduct("SUITSKU", {"virtual:coins", "sex:male"});
    }
    void addProduct(const char* sku, std::vector<std::string> tags) {
        small.shopService().addProduct({.id = 77,
                                        .sku = sku,
                                        .type2 = "FURNITURE",
                                        .attributes = {{"price", "100"}, {"title", "Chair"}},
                                        .tags = std::move(tags),
                                        .image = kPicture});
        // Puts the sku on sale in the domains 0 to 3.
        for (int32_t domain = 0; domain < 4; ++domain) small.shopService().sellInDomain(sku, domain);
    }
    // Brings the client into the room with the given coins. The ASSERTs here leave only this
    // helper, so a test goes on after a failed start, with the failure recorded.
    void start(WorldClient& client, int32_t coins) {
        // The balance is held in two places that must agree: this reply is the accounting
        // service's answer about the user's balance, and setBalance below is what the shop charges
        // against.
        world.script(testing::AccountingService::destination, testing::AccountingService::transientBalanceOperation, 0,
                     testing::WorldReply::ok(testing::AccountingService::transientBalance(coins, 0, 1)));
        small.shopService().lineItemPurchases().setBalance(SmallWorld::kUserId, coins);
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        // Entering the room does not prove that the balance has arrived. A press of buy before
        // that would be judged by another amount than the test chose.
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto user = Contexts::available(contexts::User)->as<IUserHost>().authUser();
                return user && user->balance() == coins;
            });
        }));
        // The context gets the fixture's own Billing object, so the test can read through the
        // billing member what the client called.
        client.in([&] { KalvoFacade::getInstance().createContext(contexts::Billing, Text(), {}, {billing}); });
    }
    // Null while the Inventory context is not available or its facade has no mediator of this type
    // under that name, so it can be polled during the start.
    static std::shared_ptr<GenericBuyDialog> dialog() {
        auto context = Contexts::available(contexts::Inventory);
        return context ? std::dynamic_pointer_cast<GenericBuyDialog>(
                             context->facade()->retrieveMediator(Text(GenericBuyDialog::NAME)))
                       : nullptr;
    }
    // Follows the dialog's current request to its panel and counts the panel only while it is on a
    // stage. Null therefore means not yet opened as well as closed again, and the tests wait on it
    // for both.
    static std::shared_ptr<BuyFromRoomPanel> panel() {
        auto d = dialog();
        auto request = d ? d->currentBuyObject() : nullptr;
        auto p = request ? request->buyFromRoomPanel() : nullptr;
        return p && p->stage() ? p : nullptr;
    }
    // Only asks for the panel; the caller has to settle until panel() finds it.
    static void buySku(WorldClient& client, const char* sku) {
        client.in([&] { Contexts::get(contexts::Inventory)->as<IGenericBuyDialog>().buySku(Text(sku)); });
    }
    // Counts the requests that reached the service, whether or not they were charged; charges()
    // counts the other side.
    int purchaseCalls() const { return world.callCount("ShopService", "purchase"); }

    testing::TestWorld world;
    // Built over world, so it has to be declared after it: members are destroyed in reverse order,
    // and small goes first.
    SmallWorld small{world};
    std::shared_ptr<Billing> billing = std::make_shared<Billing>();
};

// The panel shows the product's picture and price; two presses of buy make one purchase, the item
// comes back owned with the server's key and the panel closes.
TEST_F(PurchaseDialogEndToEndTest, ThePanelShowsTheProductAndBuysItOnce) {
    WorldClient client(small, "a");
    // 500 coins would pay for five chairs, so a second purchase would not be held back by a lack
    // of money.
    start(client, 500);
    buySku(client, kSku);
    ASSERT_TRUE(client.settle([&] { return client.in([] { return panel() != nullptr; }); }));
    // The picture arrives from the repository; it shows where the panel puts it.
    ASSERT_TRUE(client.settle([&] {
        // Each try draws the whole stage anew and reads one pixel, at the panel's horizontal
        // middle and 30 below its top, turned into stage coordinates. This passes only when the
        // picture is really drawn there.
        return client.in([&] {
            auto p = panel();
            auto picture = platform::testing::drawStage(*client.stage());
            const auto at = p->localToGlobal({BuyFromRoomPanel::WIDTH / 2, 10 + 20});
            return (picture->getPixel32(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF) == kPictureColour;
        });
    }));
    client.in([] {
        EXPECT_NE(panel()->priceLabel()->text().str().find("100"), std::string::npos)
            << panel()->priceLabel()->text().str();
        EXPECT_EQ(panel()->titleLabel()->text(), "Chair");
        // Both presses come in one go, with no settle between them, so the second does not wait
        // for the first one's answer.
        panel()->pressBuy();
        panel()->pressBuy();
    });
    ASSERT_TRUE(client.settle([&] { return client.in([] { return panel() == nullptr; }); }));
    // Leaves time for a second request to show up before the calls are counted.
    client.advance(1000);
    EXPECT_EQ(purchaseCalls(), 1);
    EXPECT_EQ(small.shopService().lineItemPurchases().charges(), 1);
    client.in([] {
        // The request stays with the dialog after its panel has closed, so the item is read from
        // there; panel() is null by now.
        auto item = dialog()->currentBuyObject()->boughtLineItem();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->inPossession());
        EXPECT_EQ(item->id(), 5001);
    });
}

// With 99 coins for a price of 100 the press opens the purchase of coins and sends nothing; the
// panel stays ready.
TEST_F(PurchaseDialogEndToEndTest, TooFewCoinsOpenBillingAndBuyNothing) {
    WorldClient client(small, "a");
    start(client, 99);
    buySku(client, kSku);
    ASSERT_TRUE(client.settle([&] { return client.in([] { return panel() != nullptr; }); }));
    client.in([] { panel()->pressBuy(); });
    ASSERT_TRUE(client.settle([&] { return billing->recorded().count("showBillingScreen") == 1; }));
    // A purchase sent late would still be counted below.
    client.advance(500);
    EXPECT_EQ(purchaseCalls(), 0);
    client.in([] {
        ASSERT_NE(panel(), nullptr);
        EXPECT_FALSE(panel()->bought());
    });
}

// A product for men puts the panel of the small world's user (a woman) into "wrongSex"; the sku
// "null" opens nothing.
TEST_F(PurchaseDialogEndToEndTest, AProductForTheOtherSexAndTheNullSku) {
    WorldClient client(small, "a");
    // With 500 coins the price of 100 is covered, so the disabled button comes from the state and
    // not from the balance.
    start(client, 500);
    buySku(client, "SUITSKU");
    ASSERT_TRUE(client.settle([&] { return client.in([] { return panel() != nullptr; }); }));
    client.in([] {
        EXPECT_EQ(panel()->currentState(), "wrongSex");
        EXPECT_FALSE(panel()->buyButton()->enabled());
    });
    // Taken once the suit's panel is open, so its own lookups are already in the number. An equal
    // count at the end shows that "null" was not even looked up in the shop.
    const auto lookups = small.shopService().domainLookups().size();
    buySku(client, "null");
    client.advance(500);
    EXPECT_TRUE(client.in([] { return panel() == nullptr; })) << "the earlier panel closes, no new one opens";
    EXPECT_EQ(small.shopService().domainLookups().size(), lookups);
}

}  // namespace
}  // namespace kalvo::app
