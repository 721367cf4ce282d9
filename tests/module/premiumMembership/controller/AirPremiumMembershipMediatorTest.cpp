#include <gtest/gtest.h>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/external/FirebaseBridge.h"
#include "core/external/FirebaseWebDimensions.h"
#include "core/features/FeatureHost.h"
#include "core/http/HttpHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "module/premiumMembership/AppsFixture.h"
#include "module/premiumMembership/controller/AirPremiumMembershipMediator.h"
#include "module/premiumMembership/view/AirPremiumMembershipPanel.h"
#include "module/premiumMembership/view/AirSubscriptionCancelConfirmationCanvas.h"
#include "module/premiumMembership/view/NormalVipConfirmationCanvas.h"
#include "module/premiumMembership/view/NotEnoughMoneyCanvas.h"
#include "module/premiumMembership/view/VipCongratulationsCanvas.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/RecordingFirebaseBridge.h"
#include "support/RecordingPageHost.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingServiceRpc.h"

namespace kalvo::premiumMembership::testing {
namespace {

using kalvo::testing::RecordingFirebaseBridge;
using kalvo::testing::RecordingMember;
using kalvo::testing::RecordingRPCManager;
using Panel = AirPremiumMembershipPanel;

// The apps' VIP dialog in its context, beside the server's AccountingService (recorded, answered
// by the test), the coin purchase, the post office, the error manager and the price converter.
class AirMediatorTest : public AppsTest {
protected:
    // Sets the surroundings of the desktop: no mobile feature, but subscriptions and coin purchase
    // on. The context of the dialog itself is left out, so a case can still change features and
    // stores before start().
    AirMediatorTest() {
        features::disable(features::mobile);
        features::enable(features::buyGoldVipSubscription);
        features::enable(features::billing);
        links->setPaymentWallGoldVipUrl(Text("https://pay.kalvo.test/goldVip"));
        record->setCommonLinkInfo(links);
        // Enough for the deals at 100 coins and too little for those at 300, so the price alone
        // decides which page a case reaches.
        record->setBalance(120);
        // Browser navigation ends in page, where the cases read the address and the window.
        manager().setHttpHost(std::make_shared<HttpHost>(page));
        client.rpc<AccountingService>()
            .context(contexts::Billing, billing)
            .context(contexts::Alert, postOffice)
            .context(contexts::ErrorManager, errors)
            .context(contexts::ConverterUtil, converter);
        // Canned answers: the formatted price is this text whatever amount is passed in, so the
        // amount itself has to be checked in the log.
        log->answer("getFormatedPrice", Value(Text("9,99 EUR")));
        log->answer("createNotificationEnvelope", Value(envelope));
    }
    // Runs before the base fixture's destructor. The bridge is null in cases that made none.
    ~AirMediatorTest() override {
        if (bridge) bridge->tearDown(true);
    }

    ContextManager& manager() { return client.facade().getContextManager(); }
    // The dialog's context, made when a case has set its surroundings up.
    void start() { client.context(contexts::PremiumMembership, mediator); }
    std::shared_ptr<Panel> panel() const { return mediator->flexView(); }
    void open() { mediator->openPremiumMembershipDialog(); }

    // The entries are copies, but the responder in them is a pointer, so answering through a copy
    // still reaches the waiting caller.
    std::vector<RecordingRPCManager::Call> callsOf(const char* operation) const {
        std::vector<RecordingRPCManager::Call> out;
        for (const auto& call : client.rpcCalls().calls)
            if (call.operation == operation) out.push_back(call);
        return out;
    }
    // Answers the latest call of that name; earlier ones stay pending. The ASSERT leaves only this
    // helper: the test goes on after a missing call, though it is marked as failed.
    void answer(const char* operation, const Value& result) {
        auto calls = callsOf(operation);
        ASSERT_FALSE(calls.empty()) << operation;
        calls.back().responder->result(result);
    }
    // The counterpart of answer, again for the latest call only.
    void fail(const char* operation) {
        auto calls = callsOf(operation);
        ASSERT_FALSE(calls.empty()) << operation;
        calls.back().responder->fault(Value(Text("Server.Processing")));
    }
    // Server answers and store offers both come as an ArrayCollection, so both are built here.
    static Value listOf(std::vector<std::shared_ptr<Object>> items) {
        ValueList values;
        for (auto& item : items) values.push_back(Value(item));
        return Value(std::make_shared<ArrayCollection>(std::move(values)));
    }
    static std::shared_ptr<VipBundle> deal(const char* id, int32_t coins) {
        auto b = std::make_shared<VipBundle>();
        b->setId(Text(id));
        b->setCoins(coins);
        return b;
    }
    // The numbers come back in the desktop record: id 7 as the text "7", price 999 unchanged, and
    // 100 coins.
    static std::shared_ptr<GoldVipBundle> goldBundle() {
        auto b = std::make_shared<GoldVipBundle>();
        b->setId(7);
        b->setPrice(999);
        b->setCurrencyCode(Text("EUR"));
        b->setCoins(100);
        b->setOrderCoinsUrlQuery(Text("bundle=7"));
        return b;
    }
    // The store with offers of 1, 12, 3 and 6 months.
    std::shared_ptr<RecordingStore> storeWithOffers() {
        // The offers are neither rising nor falling in length, so a sorted list in the panel is
        // the dialog's own work.
        auto store = installStore();
        store->subscriptionOffers = listOf({offer(1, 999, "9,99 €"), offer(12, 6000, "60,00 €", 0.5),
                                            offer(3, 2999, "29,99 €", 0.25), offer(6, 4999, "49,99 €", 0.333)});
        return store;
    }
    // The web view needs both parts: the feature and a bridge. The bridge is passed to nobody;
    // making it is enough for the dialog to find it. Cases call this before start().
    void useDesktopWebView() {
        features::enable(features::isAir);
        bridge = std::make_shared<RecordingFirebaseBridge>();
    }
    std::vector<std::string> logOf(std::string_view operation) const { return log->of(operation); }

    // Made with the fixture but idle until start() puts it into a context.
    std::shared_ptr<AirPremiumMembershipMediator> mediator = std::make_shared<AirPremiumMembershipMediator>();
    std::shared_ptr<CommonLinkInfo> links = std::make_shared<CommonLinkInfo>();
    std::shared_ptr<kalvo::testing::RecordingPageHost> page = std::make_shared<kalvo::testing::RecordingPageHost>();
    // These recorders write to the log of the base fixture, which exists before any member here is
    // initialised.
    std::shared_ptr<RecordingMember<IBilling>> billing = std::make_shared<RecordingMember<IBilling>>("Billing", log);
    std::shared_ptr<RecordingMember<IMessagingPostOffice>> postOffice =
        std::make_shared<RecordingMember<IMessagingPostOffice>>("PostOffice", log);
    std::shared_ptr<RecordingMember<IErrorManager>> errors =
        std::make_shared<RecordingMember<IErrorManager>>("ErrorManager", log);
    std::shared_ptr<RecordingMember<IConverterUtil>> converter =
        std::make_shared<RecordingMember<IConverterUtil>>("ConverterUtil", log);
    std::shared_ptr<NotificationEnvelope> envelope = std::make_shared<NotificationEnvelope>();
    std::shared_ptr<RecordingFirebaseBridge> bridge;
};

TEST_F(AirMediatorTest, OffersAreFetchedAtOpeningUntilAnswered) {
    start();
    EXPECT_TRUE(client.rpcCalls().calls.empty()) << "nothing is asked for before the first opening";
    // The second opening finds the dialog up and the requests pending, so it adds neither a dialog
    // nor a call.
    open();
    open();
    EXPECT_EQ(logOf("addModalDialog").size(), 1u);
    EXPECT_EQ(callsOf("getVipBundles").size(), 1u);
    EXPECT_EQ(callsOf("getGoldVipBundle").size(), 1u);
    fail("getGoldVipBundle");
    EXPECT_TRUE(panel()->hasLoadingError());
    // Serves here and in other cases as a plain way to close the dialog.
    mediator->topUpPremium();
    EXPECT_EQ(logOf("removeModalDialog").size(), 1u);
    // A fault caches nothing: the next opening asks again, and its answer clears the error.
    open();
    EXPECT_EQ(callsOf("getGoldVipBundle").size(), 2u);
    answer("getVipBundles", listOf({deal("defaultMedium", 300)}));
    answer("getGoldVipBundle", Value(goldBundle()));
    EXPECT_FALSE(panel()->hasLoadingError());
    mediator->topUpPremium();
    open();
    // The count of two comes from the first two showings. This third one asks for nothing, because
    // both answers are now kept.
    EXPECT_EQ(callsOf("getVipBundles").size(), 2u);
    EXPECT_EQ(callsOf("getGoldVipBundle").size(), 2u);
}

TEST_F(AirMediatorTest, DesktopRecordComesFromTheGoldBundle) {
    start();
    open();
    answer("getGoldVipBundle", Value(goldBundle()));
    ASSERT_EQ(panel()->subscriptionBundles().size(), 1u);
    const auto& b = *panel()->subscriptionBundles()[0];
    EXPECT_EQ(b.shopID.str(), "7");
    // The canned text of the converter, while price below keeps the raw 999 of the bundle.
    EXPECT_EQ(b.mobilePrice.str(), "9,99 EUR");
    EXPECT_EQ(b.currencySymbol.str(), "EUR");
    EXPECT_EQ(b.coins, 100);
    EXPECT_EQ(b.durationMonth, 1);
    EXPECT_FALSE(b.active);
    EXPECT_EQ(b.saving, 0);
    EXPECT_EQ(b.orderCoinsUrlQuery.str(), "bundle=7");
    EXPECT_EQ(b.price, 999);
    // One call for one bundle, with the currency and the unformatted price among its arguments.
    EXPECT_EQ(logOf("getFormatedPrice"), (std::vector<std::string>{"getFormatedPrice , EUR 999 false"}));
    // So the gold card shows a price.
    EXPECT_EQ(panel()->goldBundlePriceAmountText().str(), "9,99 EUR");
}

TEST_F(AirMediatorTest, WithoutSubscriptionsNoOfferIsAsked) {
    // Switched off before start(). Although a store is installed, neither it nor the server is
    // asked for subscriptions.
    features::disable(features::buyGoldVipSubscription);
    auto store = installStore();
    start();
    open();
    EXPECT_TRUE(callsOf("getGoldVipBundle").empty());
    EXPECT_TRUE(store->subscriptionRequests.empty());
    EXPECT_FALSE(panel()->subscriptionsEnabled());
}

TEST_F(AirMediatorTest, StoreOffersArriveLongestFirst) {
    auto store = storeWithOffers();
    start();
    open();
    EXPECT_TRUE(store->started);
    // With a store installed the offers come from there, and the server's gold bundle is not
    // requested.
    EXPECT_TRUE(callsOf("getGoldVipBundle").empty());
    client.ui().runFrames(1);
    std::vector<int32_t> months;
    for (const auto& b : panel()->subscriptionBundles()) months.push_back(b->durationMonth);
    EXPECT_EQ(months, (std::vector<int32_t>{12, 6, 3, 1}));
    // The cheapest: the monthly offer.
    EXPECT_EQ(panel()->goldBundlePriceAmountText().str(), "9,99 €");
}

TEST_F(AirMediatorTest, OpeningPageByStatus) {
    struct Case {
        const char* status;
        const char* state;
    };
    const Case cases[] = {{"GOLD_VIP", Panel::SUBSCRIPTIONS_STATE}, {"HIDDEN_GOLD", ""}, {"VIP", ""}, {"NONE", ""}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Set before opening, because the first page is chosen at that moment. Only GOLD_VIP goes
        // straight to the offers; HIDDEN_GOLD starts at the cards like the others.
        setOwnStatus(c.status);
        open();
        EXPECT_EQ(panel()->currentState().str(), c.state);
        EXPECT_EQ(panel()->vipStatus().str(), c.status);
        mediator->topUpPremium();
        EXPECT_EQ(panel()->currentState().str(), "") << "every close returns to the cards";
    }
}

TEST_F(AirMediatorTest, TurningGoldClosesTheDialog) {
    struct Case {
        const char* status;
        bool closes;
    };
    const Case cases[] = {
        {"VIP", false}, {"HIDDEN", false}, {"NONE", false}, {"GOLD_VIP", true}, {"HIDDEN_GOLD", true}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Each case opens without gold, so the status set afterwards is a real change while the
        // dialog is up.
        setOwnStatus("NONE");
        open();
        // Not even an open congratulation holds the dialog back when the status turns gold.
        panel()->setCurrentState(Text(Panel::CONGRATULATIONS_STATE));
        setOwnStatus(c.status);
        // HIDDEN_GOLD closes the dialog as well, although it does not select the offers page at
        // opening.
        EXPECT_EQ(mediator->dialogShown(), !c.closes);
        // Closes the dialog for the cases that left it open, so that the next one opens it anew.
        mediator->topUpPremium();
    }
}

TEST_F(AirMediatorTest, VipForCoinsFilesTheAnswerAndBuysOnce) {
    start();
    // A hidden VIP status counts as having entered as VIP, which is checked below.
    setOwnStatus("HIDDEN");
    open();
    answer("getVipBundles", listOf({deal("defaultMedium", 100)}));
    // Lowers the balance from 120 to exactly the price while the dialog is open; this still leads
    // to the confirmation.
    record->setBalance(100);
    click(*panel()->normalCard());
    ASSERT_EQ(panel()->currentState().str(), Panel::VIP_CONFIRMATION_STATE);
    panel()->vipConfirmationCanvas()->confirm();
    // A second request while the first is unanswered is dropped.
    panel()->vipConfirmationCanvas()->dispatchEvent(
        std::make_shared<KalvoVMDataEvent>(Text("getVip"), Value(panel()->normalBundle()), true, true));
    ASSERT_EQ(callsOf("buyVipStatus").size(), 1u);
    EXPECT_EQ(callsOf("buyVipStatus")[0].args[0].as<VipBundle>(), panel()->normalBundle());
    EXPECT_TRUE(panel()->userEnteredDialogAsVip());
    auto message = std::make_shared<VipStatusChangedMessage>();
    answer("buyVipStatus", Value(message));
    client.ui().runFrames(1);
    EXPECT_EQ(panel()->currentState().str(), Panel::CONGRATULATIONS_STATE);
    // The server's message is wrapped in an envelope and handed to the post office exactly once;
    // the purchase answer itself does not touch the profile.
    ASSERT_EQ(logOf("addNotificationEnvelope").size(), 1u);
    EXPECT_NE(logOf("addNotificationEnvelope")[0].find("false"), std::string::npos);
    EXPECT_EQ(base->vipStatus()->val().str(), "HIDDEN") << "the status changes only by the server's message";
    // The congratulation's confirm closes the whole dialog.
    panel()->vipCongratulationsCanvas()->confirm();
    EXPECT_FALSE(mediator->dialogShown());
}

TEST_F(AirMediatorTest, FailedVipPurchaseChangesNothingAndShowsItsCode) {
    start();
    open();
    answer("getVipBundles", listOf({deal("defaultMedium", 100)}));
    // 120 coins cover the price of 100, so the card leads to the confirmation.
    click(*panel()->normalCard());
    panel()->vipConfirmationCanvas()->confirm();
    fail("buyVipStatus");
    // The user stays on the confirmation page. The error code goes to the error manager, and the
    // purchase is not repeated by itself.
    EXPECT_EQ(panel()->currentState().str(), Panel::VIP_CONFIRMATION_STATE);
    EXPECT_EQ(logOf("showErrorCode"), (std::vector<std::string>{"showErrorCode 10 29 null true"}));
    EXPECT_EQ(callsOf("buyVipStatus").size(), 1u);
}

TEST_F(AirMediatorTest, TopUpOpensTheCoinPurchaseOverTheCards) {
    start();
    open();
    answer("getVipBundles", listOf({deal("defaultMedium", 300)}));
    // 120 coins do not cover 300, so the same card now leads to the missing coins.
    click(*panel()->normalCard());
    ASSERT_EQ(panel()->currentState().str(), Panel::NOT_ENOUGH_MONEY_STATE);
    panel()->notEnoughMoneyCanvas()->topUp();
    client.ui().runFrames(1);
    EXPECT_EQ(panel()->currentState().str(), "");
    EXPECT_EQ(logOf("showBillingScreen").size(), 1u);
    // The coin purchase opens on top; the VIP dialog remains beneath it at its cards.
    EXPECT_TRUE(mediator->dialogShown());
    // Without the coin purchase only the cards come back.
    features::disable(features::billing);
    click(*panel()->normalCard());
    panel()->notEnoughMoneyCanvas()->topUp();
    client.ui().runFrames(1);
    EXPECT_EQ(logOf("showBillingScreen").size(), 1u);
}

TEST_F(AirMediatorTest, StorePurchaseOutcomes) {
    auto store = storeWithOffers();
    start();
    open();
    client.ui().runFrames(1);
    // A result: the congratulation; then the server's gold status closes the dialog.
    panel()->handleGoldBundleSelected(panel()->subscriptionBundles()[1]);
    EXPECT_EQ(panel()->currentState().str(), Panel::SUBSCRIPTION_LOADER);
    panel()->handleGoldBundleSelected(panel()->subscriptionBundles()[2]);
    ASSERT_EQ(store->subscriptionPurchases.size(), 1u) << "a second purchase waits for the first's answer";
    EXPECT_EQ(store->subscriptionPurchases[0].bundle, panel()->subscriptionBundles()[1]);
    // The result alone brings the congratulation. The dialog stays until the status itself turns
    // gold.
    store->subscriptionPurchases[0].responder->result(Value(true));
    EXPECT_EQ(panel()->currentState().str(), Panel::CONGRATULATIONS_SUBSCRIPTION_STATE);
    ASSERT_TRUE(panel()->subscriptionCongratulationsCanvas());
    EXPECT_FALSE(panel()->subscriptionCongratulationsCanvas()->normalVIP());
    setOwnStatus("GOLD_VIP");
    EXPECT_FALSE(mediator->dialogShown());
    // A fault: back to the offers.
    setOwnStatus("NONE");
    open();
    panel()->handleGoldBundleSelected(panel()->subscriptionBundles()[0]);
    // Index 1 exists only if the answer to the first purchase has freed the way for another one.
    store->subscriptionPurchases[1].responder->fault(Value(Text("cancelled")));
    EXPECT_EQ(panel()->currentState().str(), Panel::SUBSCRIPTIONS_STATE);
    EXPECT_EQ(store->subscriptionRequests.size(), 1u) << "offers once there are not asked again";
}

TEST_F(AirMediatorTest, RunningOfferIsHandedToTheStore) {
    auto store = installStore();
    // The last flag marks the offer as running. That sends the gold card to the cancel
    // confirmation instead of to a purchase.
    store->subscriptionOffers = listOf({offer(1, 999, "9,99 €", 0, true)});
    start();
    open();
    client.ui().runFrames(1);
    click(*panel()->goldCard());
    ASSERT_EQ(panel()->currentState().str(), Panel::SUBSCRIPTION_CANCEL_CONFIRMATION_STATE);
    // Brings the page just shown up to date before its button is used.
    client.ui().validate();
    click(*panel()->cancelConfirmationCanvas()->okButtonConfirmation());
    // Confirming hands the change over to the store and returns to the offers; nothing is bought.
    EXPECT_EQ(store->externalChanges, 1);
    EXPECT_EQ(panel()->currentState().str(), Panel::SUBSCRIPTIONS_STATE);
    EXPECT_TRUE(store->subscriptionPurchases.empty());
}

TEST_F(AirMediatorTest, DesktopWebViewOpensThePaymentWallAndItsClosingReturns) {
    useDesktopWebView();
    start();
    open();
    answer("getGoldVipBundle", Value(goldBundle()));
    click(*panel()->goldCard());
    EXPECT_EQ(panel()->currentState().str(), Panel::SUBSCRIPTION_LOADER);
    // The wall opens in the web view with the address from the user's links, and the loader stays
    // up until the web view reports its closing.
    ASSERT_EQ(bridge->calls.size(), 1u);
    EXPECT_EQ(bridge->calls[0].operation, "openPayment");
    EXPECT_EQ(bridge->calls[0].page, "https://pay.kalvo.test/goldVip");
    ASSERT_TRUE(bridge->calls[0].dimensions);
    EXPECT_EQ(bridge->calls[0].dimensions->getWebWidth(2000), 750);
    EXPECT_EQ(bridge->calls[0].dimensions->getWebHeight(2000), 600);
    // Closed without a change: the cards again, and a later closing is not heard.
    bridge->dispatchEvent(std::make_shared<Event>(Text(FirebaseBridge::PAYMENT_CLOSED)));
    EXPECT_EQ(panel()->currentState().str(), "");
    // Puts the panel in a state of its own, so a second closing that was still heard would show by
    // changing it.
    panel()->setCurrentState(Text(Panel::NOT_ENOUGH_MONEY_STATE));
    bridge->dispatchEvent(std::make_shared<Event>(Text(FirebaseBridge::PAYMENT_CLOSED)));
    EXPECT_EQ(panel()->currentState().str(), Panel::NOT_ENOUGH_MONEY_STATE);
}

// A congratulation needs the status GOLD_VIP after closing, and either another status before or a
// changed expiry. One of the two expiries is enough: 100 to 200 in either of them counts as
// renewed, but the same change with plain VIP does not.
TEST_F(AirMediatorTest, WebViewClosingCongratulatesOnlyANewOrRenewedGoldVip) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
        double vipExpiryAfter;
        double goldExpiryAfter;
        bool congratulated;
    };
    const Case cases[] = {
        {"newly gold", "VIP", "GOLD_VIP", 100, 100, true},
        {"gold renewed, VIP expiry", "GOLD_VIP", "GOLD_VIP", 200, 100, true},
        {"gold renewed, gold expiry", "GOLD_VIP", "GOLD_VIP", 100, 200, true},
        {"gold unchanged", "GOLD_VIP", "GOLD_VIP", 100, 100, false},
        {"still VIP", "VIP", "VIP", 200, 200, false},
        {"hidden gold", "NONE", "HIDDEN_GOLD", 100, 100, false},
    };
    useDesktopWebView();
    start();
    open();
    // Answered once ahead of the loop; the bundle is kept, so each case can select it right after
    // opening.
    answer("getGoldVipBundle", Value(goldBundle()));
    mediator->topUpPremium();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting values have to be in place before the wall opens, since they are what the
        // values at closing are measured against.
        profile->setVipExpiryDelta(100);
        profile->setGoldVipExpiryDelta(100);
        setOwnStatus(c.before);
        open();
        panel()->handleGoldBundleSelected(panel()->subscriptionBundles()[0]);
        // A gold status closes the dialog at once; the web view's closing then sets the state of
        // the closed panel.
        mediator->topUpPremium();
        // Both expiries are changed before the status and the closing event, so the mediator sees
        // the complete new profile when it compares.
        profile->setVipExpiryDelta(c.vipExpiryAfter);
        profile->setGoldVipExpiryDelta(c.goldExpiryAfter);
        setOwnStatus(c.after);
        bridge->dispatchEvent(std::make_shared<Event>(Text(FirebaseBridge::PAYMENT_CLOSED)));
        EXPECT_EQ(panel()->currentState().str(), c.congratulated ? Panel::CONGRATULATIONS_SUBSCRIPTION_STATE : "");
        // The closed panel keeps its state, so a congratulation would otherwise carry over into
        // the next case.
        panel()->setCurrentState(Text());
    }
}

TEST_F(AirMediatorTest, OutsideTheDesktopApplicationTheBrowserOpensTheWall) {
    // A bridge exists here, but without the desktop feature it is not used.
    features::disable(features::isAir);
    bridge = std::make_shared<RecordingFirebaseBridge>();
    start();
    open();
    answer("getGoldVipBundle", Value(goldBundle()));
    click(*panel()->goldCard());
    // No loader appears, because a browser window gives no closing event to wait for.
    EXPECT_EQ(panel()->currentState().str(), "") << "the panel stays where it was";
    EXPECT_TRUE(bridge->calls.empty());
    ASSERT_EQ(page->navigations.size(), 1u);
    EXPECT_EQ(page->navigations[0].url, "https://pay.kalvo.test/goldVip");
    EXPECT_EQ(page->navigations[0].window, "_blank");
}

TEST_F(AirMediatorTest, DesktopApplicationWithoutWebViewOpensTheBrowser) {
    // The reverse of the case before: the feature is on but no bridge was made, so the dialog
    // falls back to the browser.
    features::enable(features::isAir);
    start();
    open();
    answer("getGoldVipBundle", Value(goldBundle()));
    click(*panel()->goldCard());
    EXPECT_EQ(panel()->currentState().str(), "");
    ASSERT_EQ(page->navigations.size(), 1u);
    EXPECT_EQ(page->navigations[0].url, "https://pay.kalvo.test/goldVip");
}

TEST_F(AirMediatorTest, PaymentWallOnlyAsWebAddress) {
    // The links object is already in the user's record, so changing it here is enough. An address
    // that is not a web address opens neither in the web view nor in the browser, although both
    // are at hand, and the panel remains at the cards.
    links->setPaymentWallGoldVipUrl(Text("file:///etc/passwd"));
    useDesktopWebView();
    start();
    open();
    answer("getGoldVipBundle", Value(goldBundle()));
    click(*panel()->goldCard());
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_TRUE(page->navigations.empty());
    EXPECT_EQ(panel()->currentState().str(), "");
}

TEST_F(AirMediatorTest, LateAnswersAfterDisposalAreDropped) {
    useDesktopWebView();
    start();
    open();
    answer("getGoldVipBundle", Value(goldBundle()));
    // Leaves two things pending for the disposal: the closing of the payment wall and the answer
    // to getVipBundles.
    click(*panel()->goldCard());
    // Keeps the panel alive beyond its context, so that it can be inspected afterwards.
    auto held = mediator->flexView();
    client.facade().deleteContext(Text(contexts::PremiumMembership));
    EXPECT_FALSE(held->parent()) << "disposal closes the dialog";
    bridge->dispatchEvent(std::make_shared<Event>(Text(FirebaseBridge::PAYMENT_CLOSED)));
    // The responder still exists and may be called, but the deal no longer reaches the panel.
    answer("getVipBundles", listOf({deal("defaultMedium", 300)}));
    EXPECT_FALSE(held->normalBundle());
}

}  // namespace
}  // namespace kalvo::premiumMembership::testing
