// Coin purchase in a whole client of the small world: the payment window opened by a link, by a
// premium room and by the partner editions, the hand-over to the provider's page, and the server's
// top-up that alone closes the window as paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/billingV2/controller/BillingMediator.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/view/BillingWindow.h"
#include "platform/ui/controls/Alert.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/PaymentService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using billing::BillingMediator;
using billing::PaymentEvent;
using billing::PaymentProvider;
using testing::SmallWorld;
using M = billing::PaymentMethods;

// The same id is used twice: the fixture plants the room under it with a required privilege, and
// the premium test asks for a change to it. The two uses must stay equal, or the request would
// name a room the world does not have.
constexpr const char* kPremiumRoom = "1-3200-0";

// Null while the billing context is not available. The helpers that poll check for this; code that
// dereferences the result directly has to run after a wait for the shown window has succeeded.
std::shared_ptr<BillingMediator> mediator() {
    auto context = Contexts::available(SmallWorld::kBillingContext);
    if (!context) return nullptr;
    return std::dynamic_pointer_cast<BillingMediator>(context->facade()->retrieveMediator(Text(BillingMediator::NAME)));
}

// False both before the billing module exists and after its window has closed. A wait for closing
// therefore proves something only after an earlier wait has seen the window shown, an order the
// tests below keep.
bool windowShown() {
    auto m = mediator();
    return m && m->windowShown();
}

// An empty string stands for no mediator, no proxy or no selection, so it can be called at any
// moment, even for the message of a failed wait.
std::string selectedMethod() {
    auto m = mediator();
    auto selected = m && m->billingProxy() ? m->billingProxy()->selectedProvider() : nullptr;
    return selected ? selected->paymentMethod().str() : std::string();
}

// The ids of the bundles shown, smallest first (the pages order the list as they show it).
std::vector<int32_t> shownBundles() {
    std::vector<int32_t> ids;
    auto m = mediator();
    auto list = m && m->billingProxy() ? m->billingProxy()->coinBundlesForChoosenMethod() : nullptr;
    // A missing list and an empty one give the same empty result, and items that are not coin
    // bundles are skipped.
    if (list)
        for (const auto& item : list->items())
            if (auto b = item.as<CoinsBundleAbstract>()) ids.push_back(b->id());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Finds the provider in the proxy's own list, so an event built with it carries a listed provider
// and not a lookalike. Needs the window's mediator and its method list to exist; null when the
// user's methods do not include this one.
std::shared_ptr<PaymentProvider> listed(std::string_view method) {
    for (const auto& item : mediator()->billingProxy()->paymentMethodList()->items())
        if (auto p = item.as<PaymentProvider>(); p && p->paymentMethod().view() == method) return p;
    return nullptr;
}

// Takes the route of a link in the client, and is called inside client.in so that the contexts it
// looks up are those of the running client.
void executeAction(const char* link) {
    Contexts::get(contexts::ActionUtil)->as<IActionUtil>().executeAction(Text(link));
}

// The small world with Smalla in a country and of an edition of her own, the PayPal and
// PaySafe bundles the payment service offers, and the client of a partner edition.
class BillingEndToEndTest : public ::testing::Test {
protected:
    BillingEndToEndTest() {
        small.paymentService().setBundles("getCoinsBundlesForPayPal", {{.id = 15, .coins = 100, .price = 299},
                                                                       {.id = 17, .coins = 250, .price = 599}});
        small.paymentService().setBundles("getCoinsBundlesForPaySafeCard", {{.id = 31, .coins = 400, .price = 899}});
        // The start balance matters for the payment test: 20 coins plus the 250 of bundle 17 give
        // the 270 expected there.
        small.paymentService().setBalance(SmallWorld::kUserId, 20);
        testing::PlantedRoom premium;
        premium.info = {.isrn = kPremiumRoom, .name = "Golden hall", .worldId = 1};
        // The required privilege is what sets this room apart; a request to enter it brings up the
        // payment window in the premium test.
        premium.info.requiredPrivileges = {"USEPREMIUMCONTENT"};
        testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), premium);
    }
    // Smalla's own profile as sign-on gives it.
    void signOnAs(const char* country, const char* edition = "kalvo_de") {
        // Replaces the reply for the small world's sign-on token, so each test calls this before
        // it builds its WorldClient. The affiliate here belongs to the user; the client's own
        // edition is a separate property set in start(), and the two may differ.
        small.signOnService().setReply(
            SmallWorld::kSignOnToken,
            testing::WorldReply::ok(testing::typedObject(
                "com.kalvo.domain.MyProfileInfo", {{"profileId", Value(static_cast<double>(SmallWorld::kUserId))},
                                                   {"name", Value(Text(SmallWorld::kUserName))},
                                                   {"currentCountry", Value(Text(country))},
                                                   {"affiliate", Value(Text(edition))}})));
    }
    // Signed on, in the start room, the client's edition set and the page around it or not.
    void start(WorldClient& client, const char* clientEdition, bool page) {
        // The rest of the setup waits until the start room is entered, so page, edition and
        // feature change in a client that is already running.
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.page()->pageAvailable = page;
        client.in([&] {
            // The edition is set before the billing feature is enabled, in the same step, so the
            // feature never starts under another edition.
            Contexts::available(contexts::ResourceManager)->setProperty("affiliate", Value(Text(clientEdition)));
            features::enable(features::billing);
        });
    }
    std::vector<std::string> pageCalls(WorldClient& client, const char* function) {
        std::vector<std::string> out;
        for (const auto& call : client.page()->calls)
            if (call.function == function) {
                std::string line = call.function;
                // Each argument follows the function name after one space, so a call with a single
                // argument reads as "name argument". Calls keep their order, and comparing the
                // whole vector also checks how many there were.
                for (const auto& arg : call.args) line += " " + platform::toDisplayText(arg).str();
                out.push_back(line);
            }
        return out;
    }
    // Gives -1 while nobody is signed on, a value that no expected balance here can match.
    int32_t balance(WorldClient& client) {
        return client.in([] {
            auto user = Contexts::available(contexts::User)->as<IUserHost>().authUser();
            return user ? user->balance() : -1;
        });
    }

    // Must stay declared before small, which is built from a reference to it; members are
    // constructed in this order and destroyed in reverse.
    testing::TestWorld world;
    SmallWorld small{world};
};

TEST_F(BillingEndToEndTest, APayPalPaymentOpensThePagesProviderAndOnlyTheServersTopUpClosesTheWindow) {
    signOnAs("DE");
    // Overrides the fixture's PaySafe bundles with a failure, while PayPal keeps answering. One
    // test can so compare a method whose bundles arrived with one whose request failed.
    small.paymentService().fail("getCoinsBundlesForPaySafeCard", "Server.Processing");
    WorldClient client(small, "ann");
    start(client, "kalvo_de", true);

    // The link opens the window on PayPal in any edition; a second choice of PayPal asks nothing.
    client.in([] { executeAction("action://billing/paypal"); });
    // Waits for the bundles as well as the window, because the window may show before the service
    // has answered.
    ASSERT_TRUE(client.settle([] {
        return windowShown() && shownBundles() == std::vector<int32_t>{15, 17};
    })) << client.in([] { return selectedMethod(); });
    client.in([] {
        mediator()->window()->dispatchEvent(
            std::make_shared<PaymentEvent>(Text(PaymentEvent::PAYMENT_PROVIDER_SELECTED), listed(M::PAYPAL)));
    });
    // Leaves time for a second request to turn up, if one were sent. The count of 1 below is then
    // the link's own request, and the list must have survived the repeated choice.
    client.advance(500);
    EXPECT_EQ(world.callCount("PaymentService", "getCoinsBundlesForPayPal"), 1);
    EXPECT_EQ(client.in([] { return shownBundles(); }), (std::vector<int32_t>{15, 17}));

    // A failed method asks again when chosen again.
    for (int i = 1; i <= 2; ++i) {
        // The first pass brings the request count to 1 and the second to 2. If the failure were
        // remembered as an answer, the count would stay at 1 and the second wait would fail.
        client.in([] { mediator()->openPaymentMethod(Text(M::PAYSAFE)); });
        ASSERT_TRUE(
            client.settle([&] { return world.callCount("PaymentService", "getCoinsBundlesForPaySafeCard") == i; }));
        // Lets the failure reach the client before the method is chosen again, so that the next
        // choice does not meet a request still under way.
        client.advance(500);
    }
    // PayPal's bundles 15 and 17 must not linger under the failed method.
    EXPECT_TRUE(client.in([] { return shownBundles().empty(); }));

    // Paying bundle 17: the page's provider function, and the window waits for the server.
    client.in([] {
        // The list is read in the same step as the switch back, with no wait between, so the
        // PayPal bundles have to be there already from the first request.
        mediator()->openPaymentMethod(Text(M::PAYPAL));
        auto paypal = mediator()->billingProxy()->selectedProvider();
        auto list = mediator()->billingProxy()->coinBundlesForChoosenMethod();
        ASSERT_TRUE(list);
        std::shared_ptr<CoinsBundleAbstract> seventeen;
        for (const auto& item : list->items())
            if (auto b = item.as<CoinsBundleAbstract>(); b && b->id() == 17) seventeen = b;
        mediator()->window()->dispatchEvent(
            std::make_shared<PaymentEvent>(Text(PaymentEvent::DO_PAYMENT), paypal, seventeen, true));
    });
    EXPECT_EQ(pageCalls(client, "client_orderCoins"),
              std::vector<std::string>{"client_orderCoins https://pay.kalvo.test/paypal?coinsBundleId=17"});
    // Taken after the order has gone to the page. Five seconds without word from the server must
    // change neither the balance nor the window, which shows that ordering alone credits nothing.
    const int32_t before = balance(client);
    client.advance(5000);
    EXPECT_TRUE(client.in([] { return windowShown(); }));
    EXPECT_EQ(balance(client), before);

    ASSERT_TRUE(small.paymentService().completePayment(SmallWorld::kUserId, 17));
    ASSERT_TRUE(client.settle([&] { return !client.in([] { return windowShown(); }); }));
    // 20 coins at the start and 250 from bundle 17 make 270. The balance has its own wait, since
    // it need not change in the same moment as the window closes.
    EXPECT_TRUE(client.settle([&] { return balance(client) == 270; })) << balance(client);
    EXPECT_EQ(client.in([] { return selectedMethod(); }), client.in([] {
        return mediator()->billingProxy()->firstProvider()->paymentMethod().str();
    })) << "the next opening starts on the first method";
}

TEST_F(BillingEndToEndTest, APremiumRoomAsksForCoinsAndTheTopUpClosesTheWindowAsPaid) {
    signOnAs("GR");
    WorldClient client(small, "ann");
    // No page around the client here: the window has to open from the room request alone.
    start(client, "tamsel", false);
    auto askForPremium = [&] {
        client.in([] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(kPremiumRoom), true);
        });
    };
    // Closed from a room: the user stays where she was.
    askForPremium();
    ASSERT_TRUE(client.settle([] { return windowShown(); }));
    EXPECT_EQ(client.roomStatus(), "roomEntered");
    client.in([] { mediator()->window()->requestClose(); });
    ASSERT_TRUE(client.settle([] { return !windowShown(); }));
    // A room change set off by the closing could come late, so the status is checked again after
    // two seconds.
    client.advance(2000);
    EXPECT_EQ(client.roomStatus(), "roomEntered");

    // Asked again: the window waits for the payment, and only the server's top-up closes it.
    askForPremium();
    ASSERT_TRUE(client.settle([] { return windowShown(); }));
    client.advance(3000);
    ASSERT_TRUE(client.in([] { return windowShown(); }));
    // Nothing was ordered through the window in this test; bundle 31 is completed on the server's
    // side only, so the closing can be put down to the top-up.
    ASSERT_TRUE(small.paymentService().completePayment(SmallWorld::kUserId, 31));
    EXPECT_TRUE(client.settle([] { return !windowShown(); }));
}

TEST_F(BillingEndToEndTest, ThePartnerPageClosesTheShownWindowAndARoomStartClosesItWithoutCallbacks) {
    signOnAs("DE", "sorvat");
    WorldClient client(small, "ann");
    start(client, "peltoris", true);
    client.in([] { executeAction("action://billing"); });
    ASSERT_TRUE(client.settle([] { return windowShown(); }));
    // The callback has to be registered before it is fired, and this check tells a missing
    // registration from a callback that does not close the window.
    ASSERT_TRUE(client.page()->hasCallback(BillingMediator::CLOSE_PAYMENT));
    client.in([&] { client.page()->fire(BillingMediator::CLOSE_PAYMENT); });
    // Read without a wait: the callback must close the window before it returns. The room start
    // further down is allowed time to do so.
    EXPECT_FALSE(client.in([] { return windowShown(); }));

    // A room start closes a shown window.
    client.in([] { executeAction("action://billing"); });
    ASSERT_TRUE(client.settle([] { return windowShown(); }));
    client.in([] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kUserRoom), true);
    });
    ASSERT_TRUE(client.settle([] { return !windowShown(); }));
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
}

TEST_F(BillingEndToEndTest, TheAdIsHiddenWhileASnapshotIsTaken) {
    signOnAs("DE");
    WorldClient client(small, "ann");
    start(client, "peltoris", false);
    client.in([] { executeAction("action://billing"); });
    ASSERT_TRUE(client.settle([] { return windowShown(); }));
    std::vector<std::string> states;
    // The subscription is kept in a local because the listener writes to states, which must
    // outlive it. The listener holds the window by plain pointer, so it does not keep the window
    // alive.
    Subscription heard = client.in([&] {
        auto window = mediator()->window();
        return window->addEventListener(Text("currentStateChange"), [&states, w = window.get()](platform::Event&) {
            states.push_back(w->currentState().isNull() ? std::string() : w->currentState().str());
        });
    });
    // The state may be null, which is written as an empty string here and in the listener alike,
    // so that both sides compare equal.
    const Text before = client.in([] { return mediator()->window()->currentState(); });
    client.in([] { Contexts::available(contexts::GuiManager)->as<ISnapShotController>().getSnapShot(true); });
    // Exactly two changes, already complete when getSnapShot returns: the ad is hidden, then the
    // earlier state comes back. A missing restore or an extra change would fail the comparison.
    EXPECT_EQ(states, (std::vector<std::string>{"hideAd", before.isNull() ? std::string() : before.str()}));
    client.in([&] { heard.reset(); });
}

}  // namespace
}  // namespace kalvo::app
