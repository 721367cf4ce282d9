// The VIP dialog of the installed desktop application in a whole client of the small world: the
// server's gold bundle as the one subscription offer, the payment wall in the desktop web view, and
// the server's gold status that alone closes the dialog and, once the web view closes, congratulates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/external/FirebaseBridge.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "module/premiumMembership/controller/AirPremiumMembershipMediator.h"
#include "module/premiumMembership/model/SubscriptionBundleAir.h"
#include "module/premiumMembership/view/AirPremiumMembershipPanel.h"
#include "platform/display/MouseEvent.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/RecordingFirebaseBridge.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"

namespace kalvo::app {
namespace {

using premiumMembership::AirPremiumMembershipMediator;
using Panel = premiumMembership::AirPremiumMembershipPanel;
using testing::RecordingFirebaseBridge;
using testing::SmallWorld;

std::shared_ptr<AirPremiumMembershipMediator> mediator() {
    auto context = Contexts::available(SmallWorld::kPremiumMembershipContext);
    if (!context) return nullptr;
    return std::dynamic_pointer_cast<AirPremiumMembershipMediator>(
        context->facade()->retrieveMediator(Text(AirPremiumMembershipMediator::NAME)));
}

bool dialogShown() {
    auto m = mediator();
    return m && m->dialogShown();
}

std::string panelState() {
    auto m = mediator();
    return m ? m->flexView()->currentState().str() : std::string("no dialog");
}

void openDialog() {
    Contexts::resolve({Text(SmallWorld::kPremiumMembershipContext)}, [](const std::vector<Value>&) {
        Contexts::available(SmallWorld::kPremiumMembershipContext)
            ->as<IPremiumMembership>()
            .openPremiumMembershipDialog();
    });
}

void clickGoldCard() {
    mediator()->flexView()->goldCard()->dispatchEvent(
        std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
}

// The small world whose declaration gives "com.kalvo::PremiumMembership" the apps' dialog control,
// as the installed application's does.
class AppsVipEndToEndTest : public ::testing::Test {
protected:
    AppsVipEndToEndTest() {
        auto members = SmallWorld::defaultMembers();
        members[SmallWorld::kPremiumMembershipContext] =
            "com.kalvo.module.premiumMembership.apps::AirPremiumMembershipMediator";
        const auto bytes = SmallWorld::declarationFile(members);
        world.addFile(std::string("/client/") + SmallWorld::kVersion + "/bootstrap.ctz",
                      std::string(bytes.begin(), bytes.end()));
    }

    testing::TestWorld world;
    SmallWorld small{world};
};

TEST_F(AppsVipEndToEndTest, TheDesktopWebViewSellsGoldVipAndOnlyTheServersStatusEndsTheDialog) {
    WorldClient client(small, "ann");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    std::shared_ptr<RecordingFirebaseBridge> bridge;
    const std::string wall = client.in([&] {
        features::enable(features::isAir);
        features::enable(features::buyGoldVipSubscription);
        bridge = std::make_shared<RecordingFirebaseBridge>();
        auto user = Contexts::available(contexts::User)->as<IUserHost>().authUser();
        return user->commonLinkInfo()->paymentWallGoldVipUrl().str();
    });
    ASSERT_FALSE(wall.empty());

    // The one offer is the server's gold bundle, priced for the gold card.
    client.in([] { openDialog(); });
    ASSERT_TRUE(client.settle([] {
        auto m = mediator();
        return m && m->dialogShown() && m->flexView()->subscriptionBundles().size() == 1;
    }));
    client.in([] {
        const auto& offer = *mediator()->flexView()->subscriptionBundles()[0];
        EXPECT_EQ(offer.shopID.str(), "7");
        EXPECT_EQ(offer.price, testing::AccountingService::kGoldVipPrice);
        EXPECT_EQ(offer.coins, testing::AccountingService::kGoldVipCoins);
        EXPECT_EQ(offer.currencySymbol.str(), "EUR");
        EXPECT_EQ(offer.durationMonth, 1);
    });

    // The wall opens in the web view at 750 x 600 over the loader; closed unpaid, the cards return.
    client.in([] { clickGoldCard(); });
    EXPECT_EQ(client.in([] { return panelState(); }), Panel::SUBSCRIPTION_LOADER);
    ASSERT_EQ(bridge->calls.size(), 1u);
    EXPECT_EQ(bridge->calls[0].operation, "openPayment");
    EXPECT_EQ(bridge->calls[0].page, wall);
    ASSERT_TRUE(bridge->calls[0].dimensions);
    EXPECT_EQ(bridge->calls[0].dimensions->getWebWidth(1200), 750);
    EXPECT_EQ(bridge->calls[0].dimensions->getWebHeight(1200), 600);
    client.in([&] { bridge->dispatchEvent(std::make_shared<Event>(Text(FirebaseBridge::PAYMENT_CLOSED))); });
    EXPECT_EQ(client.in([] { return panelState(); }), "");
    client.advance(2000);
    EXPECT_TRUE(client.in([] { return dialogShown(); }));

    // Paid on the wall: the server's gold status closes the dialog; the web view's closing then
    // leaves the congratulation, and the next opening of the gold VIP shows the subscription page.
    client.in([] { clickGoldCard(); });
    small.accountingService().completeGoldSubscription(SmallWorld::kUserId);
    ASSERT_TRUE(client.settle([] { return !dialogShown(); }));
    client.in([&] { bridge->dispatchEvent(std::make_shared<Event>(Text(FirebaseBridge::PAYMENT_CLOSED))); });
    EXPECT_EQ(client.in([] { return panelState(); }), Panel::CONGRATULATIONS_SUBSCRIPTION_STATE);
    client.in([] { openDialog(); });
    ASSERT_TRUE(client.settle([] { return dialogShown(); }));
    EXPECT_EQ(client.in([] { return panelState(); }), Panel::SUBSCRIPTIONS_STATE);
    client.in([&] { bridge->tearDown(true); });
}

}  // namespace
}  // namespace kalvo::app
