// The payment window's pages in a whole client of the small world: the standard page pays the
// preselected bundle on the provider's page and offers to open it again for ten seconds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/context/Contexts.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/billingV2/controller/BillingMediator.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/view/BillingWindow.h"
#include "platform/value/Coerce.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::app {
namespace {

using billing::BillingMediator;
using billing::StandardView;
using testing::SmallWorld;

std::shared_ptr<BillingMediator> mediator() {
    auto context = Contexts::available(SmallWorld::kBillingContext);
    if (!context) return nullptr;
    return std::dynamic_pointer_cast<BillingMediator>(context->facade()->retrieveMediator(Text(BillingMediator::NAME)));
}

bool windowShown() {
    auto m = mediator();
    return m && m->windowShown();
}

std::string pageState() {
    auto page = mediator()->window()->teaserView();
    return page->currentState().isNull() ? std::string() : page->currentState().str();
}

TEST(BillingPagesEndToEndTest, TheStandardPagePaysTheSecondBundleAndItsHintGoesTenSecondsAfterTheFirstPress) {
    testing::TestWorld world;
    SmallWorld small{world};
    small.paymentService().setBundles("getCoinsBundlesForPayPal", {{.id = 17, .coins = 250, .price = 599},
                                                                   {.id = 15, .coins = 100, .price = 299},
                                                                   {.id = 19, .coins = 600, .price = 999}});
    WorldClient client(small, "ann");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    client.page()->pageAvailable = true;
    client.in([] { FeatureHost::getInstance().enableFeature("billing"); });
    client.in([] {
        Contexts::get("com.kalvo::ActionUtil")->as<IActionUtil>().executeAction(Text("action://billing/paypal"));
    });
    ASSERT_TRUE(
        client.settle([] { return windowShown() && mediator()->window()->teaserView()->selectedBundle() != nullptr; }));
    EXPECT_EQ(client.in([] { return mediator()->window()->teaserView()->selectedBundle()->id(); }), 17)
        << "the bundles ascending by coins, the second preselected";

    auto orders = [&] {
        int n = 0;
        for (const auto& call : client.page()->calls)
            if (call.function == "client_orderCoins") {
                ++n;
                EXPECT_NE(platform::toDisplayText(call.args.at(0)).str().find("coinsBundleId=17"), std::string::npos);
            }
        return n;
    };
    client.in([] { mediator()->window()->teaserView()->pay(); });
    EXPECT_EQ(orders(), 1);
    EXPECT_EQ(client.in([] { return pageState(); }), StandardView::REOPEN_STATE);
    client.advance(6000);
    client.in([] { mediator()->window()->teaserView()->pay(); });
    EXPECT_EQ(orders(), 2);
    client.advance(3900);
    EXPECT_EQ(client.in([] { return pageState(); }), StandardView::REOPEN_STATE);
    client.advance(200);
    EXPECT_EQ(client.in([] { return pageState(); }), "");

    ASSERT_TRUE(small.paymentService().completePayment(SmallWorld::kUserId, 17));
    EXPECT_TRUE(client.settle([] { return !windowShown(); }));
}

}  // namespace
}  // namespace kalvo::app
