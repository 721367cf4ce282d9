// The payment window's pages in a whole client of the small world: the standard page pays the
// preselected bundle on the provider's page and offers to open it again for ten seconds; the
// direct-link page opens its provider at once; the pay-per-call page shows the server's PIN and
// pays on the provider's page; the start room's coin machine opens the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/billingV2/controller/BillingMediator.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingArt.h"
#include "module/billingV2/view/BillingWindow.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/render/PngCodec.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/LivingRoom.h"
#include "support/world/TestWorld.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::app {
namespace {

using billing::BillingMediator;
using billing::StandardView;
using testing::LivingRoom;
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

std::shared_ptr<billing::PayPerCallView> payPerCallPage() {
    auto m = mediator();
    return m && m->window() ? m->window()->payPerCallView() : nullptr;
}

// The page functions "client_orderCoins" was called with, in order.
std::vector<std::string> orders(WorldClient& client) {
    std::vector<std::string> out;
    for (const auto& call : client.page()->calls)
        if (call.function == "client_orderCoins") out.push_back(platform::toDisplayText(call.args.at(0)).str());
    return out;
}

// Signed on with the feature "billing", in the start room, in a page that takes script calls.
void startInPage(WorldClient& client) {
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    client.page()->pageAvailable = true;
    client.in([] { features::enable(features::billing); });
}

// The user's methods, as the window's tabs list them.
std::string methods() {
    std::string out;
    auto m = mediator();
    if (m && m->billingProxy() && m->billingProxy()->paymentMethodList())
        for (const auto& item : m->billingProxy()->paymentMethodList()->items())
            if (auto p = item.as<billing::PaymentProvider>()) out += p->paymentMethod().str() + " ";
    return out;
}

void open(WorldClient& client, const std::string& link) {
    client.in([&] { Contexts::get(contexts::ActionUtil)->as<IActionUtil>().executeAction(Text(link)); });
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
    client.in([] { features::enable(features::billing); });
    client.in(
        [] { Contexts::get(contexts::ActionUtil)->as<IActionUtil>().executeAction(Text("action://billing/paypal")); });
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

TEST(BillingPagesEndToEndTest, TheDirectLinkMethodOpensItsProviderAtOnceAndAgainWhenChosenAgain) {
    testing::TestWorld world;
    SmallWorld small{world};
    WorldClient client(small, "ann");
    startInPage(client);
    // Smalla's methods in Greece hold the free coins' offer page.
    open(client, "action://billing/sponsorPayFreeCoins");
    ASSERT_TRUE(client.settle([&] { return orders(client).size() == 1; }))
        << orders(client).size() << " of " << client.in([] { return methods(); });
    EXPECT_EQ(orders(client)[0].rfind(std::string(testing::PaymentService::providerHost) + "sponsorPay", 0), 0u)
        << orders(client)[0];
    open(client, "action://billing/paypal");
    open(client, "action://billing/sponsorPayFreeCoins");
    EXPECT_TRUE(client.settle([&] { return orders(client).size() == 2; })) << orders(client).size();
}

TEST(BillingPagesEndToEndTest, ThePayPerCallPageShowsTheServersPinAndPaysOnTheProvidersPage) {
    testing::TestWorld world;
    SmallWorld small{world};
    auto& payments = small.paymentService();
    using Bundle = testing::PaymentService::Bundle;
    payments.setPayByCallBundles(
        {{Bundle{.id = 51, .coins = 100, .price = 199, .kind = "CoinsBundleKanzaloo", .countryCode = "GR"},
          Bundle{.id = 52, .coins = 300, .price = 499, .kind = "CoinsBundleDaoPay", .countryCode = "GR"}},
         {Bundle{.id = 61, .coins = 80, .price = 299, .kind = "CoinsBundleMit", .countryCode = "CX"}}});
    payments.setKanzalooPin(51, "777123");
    payments.hold(testing::PaymentService::pinOperation, "pin");
    WorldClient client(small, "ann");
    startInPage(client);
    open(client, "action://billing/payPerCall");
    ASSERT_TRUE(client.settle([] { return payPerCallPage() && payPerCallPage()->selectedBundle(); }));
    // Smalla's country first, the other countries last; the second bundle by coins preselected.
    EXPECT_EQ(client.in([] {
        std::string codes;
        for (const auto& c : payPerCallPage()->countries()) codes += c->countryCode.str() + " ";
        return codes;
    }),
              "GR OTHER ");
    EXPECT_EQ(client.in([] { return payPerCallPage()->selectedBundle()->id(); }), 52);
    EXPECT_EQ(client.in([] { return payPerCallPage()->currentState().str(); }),
              billing::PayPerCallView::PAY_PER_DAO_STATE);

    // The PIN shows once the server has issued it.
    client.in([] {
        for (const auto& item : payPerCallPage()->bundleCollection()->items())
            if (auto b = item.as<CoinsBundlePayByCall>(); b && b->id() == 51) payPerCallPage()->setSelectedBundle(b);
    });
    EXPECT_EQ(client.in([] { return payPerCallPage()->idToSend().str(); }), "");
    ASSERT_TRUE(client.settle([&] { return world.waitingCount("pin") >= 1; }));
    // Every request of the selected bundle is answered alike; the last to arrive wins.
    ASSERT_TRUE(client.settle([&] {
        world.release("pin");
        return client.in([] { return payPerCallPage()->idToSend() == "777123"; });
    })) << client.in([] { return payPerCallPage()->idToSend().str(); })
        << " after " << world.callCount(testing::PaymentService::destination, testing::PaymentService::pinOperation)
        << " requests";
    client.in([] { payPerCallPage()->pay(); });
    EXPECT_EQ(client.in([] { return payPerCallPage()->currentState().str(); }), billing::PayPerCallView::DETAIL_STATE);
    EXPECT_TRUE(orders(client).empty());

    // The DaoPay bundle is paid on its provider's page; the server's top-up closes the window.
    client.in([] {
        for (const auto& item : payPerCallPage()->bundleCollection()->items())
            if (auto b = item.as<CoinsBundlePayByCall>(); b && b->id() == 52) payPerCallPage()->setSelectedBundle(b);
        payPerCallPage()->pay();
    });
    ASSERT_EQ(orders(client).size(), 1u);
    EXPECT_EQ(orders(client)[0], std::string(testing::PaymentService::providerHost) + "daopay?coinsBundleId=52");
    EXPECT_EQ(client.in([] { return payPerCallPage()->currentState().str(); }), billing::PayPerCallView::REOPEN_STATE);
    // The top-up is pushed on the user channel.
    ASSERT_TRUE(client.settleUserChannel(world, SmallWorld::kUserId));
    ASSERT_TRUE(payments.completePayment(SmallWorld::kUserId, 52));
    EXPECT_TRUE(client.settle([] { return !windowShown(); }));
}

TEST(BillingPagesEndToEndTest, TheCoinMachinesClickShowsThePurchaseWindowWithItsTabs) {
    // The run's world: its start room with the coin machine, its client the partner edition whose
    // users in Greece get the window, not the wall.
    testing::TestWorld world;
    SmallWorld small{world};
    small.useClientEdition();
    const auto visitor = LivingRoom::plant(world, small);
    WorldClient client(small, "ann");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    EXPECT_EQ(client.in([] {
        return coerceText(Contexts::available(contexts::ResourceManager)->getProperty("affiliate")).str();
    }),
              SmallWorld::kClientEdition);
    auto machine = [] { return drawnRoomObject(SmallWorld::kStartRoom, SmallWorld::kCoinMachine); };
    ASSERT_TRUE(client.settle([&] { return client.in(machine) != nullptr; }));
    // A pointer click at the machine's middle, through the stage: the machine's view takes the
    // pointer (not the room's floor below it).
    const auto view = client.in(machine);
    EXPECT_EQ(clickMiddle(client, *view), view);
    ASSERT_TRUE(client.settle([] { return windowShown(); }));
    auto tabs = [] {
        auto m = mediator();
        auto bar = m && m->windowShown() ? m->window()->teaserToggleButtonBar() : nullptr;
        return bar ? bar->tabList()->visibleRenderers() : std::vector<std::shared_ptr<platform::UIComponent>>{};
    };
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return tabs().size() >= 2; }); }));
    client.advance(100);
    // The edition's methods for Greece, in their order.
    EXPECT_EQ(client.in([] {
        std::vector<std::string> methods;
        for (const auto& item : mediator()->billingProxy()->paymentMethodList()->items())
            if (auto p = item.as<billing::PaymentProvider>()) methods.push_back(p->paymentMethod().str());
        return methods;
    }),
              (std::vector<std::string>{"paysafe", "paymentWall", "sponsorPayFreeCoins"}));

    auto shot = client.in([&] {
        auto picture = std::make_shared<platform::BitmapData>(client.stage()->stageWidth(),
                                                              client.stage()->stageHeight(), false, 0xFF000000);
        picture->draw(*client.stage());
        return picture;
    });
    if (const char* dir = std::getenv("KALVO_TEST_SCREENSHOTS"))
        platform::PngCodec::writeFile(*shot, std::string(dir) + "/coin-machine-window.png");
    // The first tab drawn selected, the others inactive, in the screenshot.
    const auto points = client.in([&] {
        std::vector<platform::Point> out;
        for (const auto& row : tabs()) out.push_back(row->localToGlobal({60, 34}));
        return out;
    });
    auto colourAt = [&](const platform::Point& p) {
        return shot->getPixel(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
    };
    EXPECT_EQ(colourAt(points[0]), billing::SideTabSelected::COLOR);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(colourAt(points[i]), billing::SideTabInactive::COLOR) << i;
}

}  // namespace
}  // namespace kalvo::app
