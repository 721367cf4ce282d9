// The energy dialog of a user short of coins reaches the client's own coin purchase: the payment
// window opens over the dialog, which stays for when the coins are there.
#include <gtest/gtest.h>

#include <memory>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "module/billingV2/controller/BillingMediator.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/view/HLOAquireEnergyDialog.h"
#include "platform/ui/controls/Button.h"
#include "runtime/context/Contexts.h"
#include "support/client/WorldClient.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/FunctionalItemPurchases.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ShopService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// Null until the manager's context is available. The test calls it unchecked once the start room
// is entered and the user's balance has arrived.
std::shared_ptr<HLOManager> manager() {
    auto context = Contexts::available(HLOManager::CONTEXT);
    return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                   : nullptr;
}

// Also false while the billing context does not exist, so it can be polled from the moment of the
// click on.
bool billingWindowShown() {
    auto context = Contexts::available(SmallWorld::kBillingContext);
    auto billing = context ? std::dynamic_pointer_cast<billing::BillingMediator>(
                                 context->facade()->retrieveMediator(Text(billing::BillingMediator::NAME)))
                           : nullptr;
    return billing && billing->windowShown();
}

TEST(BillingEnergyEndToEndTest, With499CoinsFor500TheEnergyDialogsBuyButtonOpensThePaymentWindow) {
    testing::TestWorld world;
    SmallWorld small{world};
    small.functionalItemShop().addProduct({.sku = "energy", .attributes = {{"price", "5"}, {"title", "Energy"}}});
    // Scripted before the client is built, so that the client's balance request finds it. With 499
    // coins the user is a single coin short of the 500 in the test's name.
    world.script(testing::AccountingService::destination, testing::AccountingService::transientBalanceOperation, 0,
                 testing::WorldReply::ok(testing::AccountingService::transientBalance(499, 0, 1)));
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    // Entering the room does not prove that the balance has arrived. The dialog is opened only
    // once the client knows of the 499 coins, so that its buy button acts on that amount.
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto user = Contexts::available(contexts::User)->as<IUserHost>().authUser();
            return user && user->balance() == 499;
        });
    }));
    client.in([&] {
        // A partner edition whose users pay in the client's own window.
        Contexts::available(contexts::ResourceManager)->setProperty("affiliate", Value(Text("peltoris")));
        features::enable(features::billing);
        manager()->aquireEnergy();
    });
    ASSERT_TRUE(client.settle([&] { return client.in([] { return manager()->energyDialog()->isAcvtive(); }); }));
    // Fetches the button anew at each use, so no pointer to it is kept from one client step to the
    // next.
    auto button = [] { return manager()->energyDialog()->buyButton(); };
    // An active dialog may not have its button ready yet; a click counts only once the button is
    // on the stage and enabled.
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return button()->stage() && button()->enabled(); }); }));
    // The click goes to a stage position, not to the button itself, so the button's middle must
    // have stopped moving before it is measured.
    ASSERT_TRUE(client.settleStill([&] { return Pointer::middleOf(*button()); }));
    const auto at = client.in([&] { return Pointer::middleOf(*button()); });
    Pointer{client}.click(at.x, at.y);

    ASSERT_TRUE(client.settle([] { return billingWindowShown(); }));
    // The press must lead to the payment window instead of a purchase: the shop service has
    // recorded none.
    EXPECT_TRUE(small.shopService().itemPurchases().purchases().empty());
    EXPECT_TRUE(client.in([] { return manager()->energyDialog() != nullptr; }))
        << "the dialog stays for when the coins are there";
}

}  // namespace
}  // namespace kalvo::app
