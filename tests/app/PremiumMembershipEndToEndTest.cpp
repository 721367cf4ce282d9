// The web VIP dialog in a whole client of the small world: opened from the top toolbar, a VIP deal
// bought for coins with the server alone changing balance and status, the hand-over to the coin
// purchase when coins are missing, failed and dropped purchases, and the Gold VIP payment wall.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "module/billingV2/controller/BillingMediator.h"
#include "module/billingV2/view/BillingWindow.h"
#include "module/guimanager/view/Toolbar.h"
#include "module/premiumMembership/controller/PremiumMembershipMediator.h"
#include "module/premiumMembership/view/NormalVipConfirmationCanvas.h"
#include "module/premiumMembership/view/NotEnoughMoneyCanvas.h"
#include "module/premiumMembership/view/PremiumMembershipPanel.h"
#include "module/premiumMembership/view/VipArt.h"
#include "module/premiumMembership/view/VipCongratulationsCanvas.h"
#include "module/premiumMembership/view/VipDealBox.h"
#include "module/premiumMembership/view/VipPageCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/render/Renderer.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/RecordingPostOffice.h"
#include "support/client/ErrorDialogs.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::app {
namespace {

using premiumMembership::NormalVipConfirmationCanvas;
using premiumMembership::NotEnoughMoneyCanvas;
using premiumMembership::PremiumMembershipMediator;
using premiumMembership::PremiumMembershipPanel;
using testing::AccountingService;
using testing::SmallWorld;

// The one spelling of the service name, shared by the scripted answers and the call counts, so
// that both speak of the same service.
constexpr const char* kAccounting = "AccountingService";

// Null while the module's context does not exist, and null too if the mediator found there is of
// another type. Looked up anew on each call, so it can be polled from before the dialog's first
// opening.
std::shared_ptr<PremiumMembershipMediator> mediator() {
    auto context = Contexts::available(SmallWorld::kPremiumMembershipContext);
    if (!context) return nullptr;
    return std::dynamic_pointer_cast<PremiumMembershipMediator>(
        context->facade()->retrieveMediator(Text(PremiumMembershipMediator::NAME)));
}

// Null without a mediator, and null too while the mediator has no view. The tests dereference the
// result unchecked, so they first wait for dialogShown() or go through open().
std::shared_ptr<PremiumMembershipPanel> panel() {
    auto m = mediator();
    return m ? m->flexView() : nullptr;
}

// False, not a crash, while the module is not yet there, which makes it fit as a waiting condition
// right after the first click on the toolbar.
bool dialogShown() {
    auto m = mediator();
    return m && m->dialogShown();
}

// Folds three cases into the empty string: no mediator, no panel, and a panel whose current state
// is null. A test that expects "" therefore says that no page lies over the deals, not that the
// dialog is gone; dialogShown() tells that.
std::string panelState() {
    auto p = panel();
    return p && !p->currentState().isNull() ? p->currentState().str() : std::string();
}

// Checks nothing on the way, so it needs a signed-on client. start() waits for the room before its
// first use.
std::shared_ptr<IUserData> user() {
    return Contexts::available(contexts::User)->as<IUserHost>().authUser();
}

// Walks from the user's profile to its base info and falls back to null, then to the empty string,
// while a part is missing. An empty result also differs from "VIP", so a check that the user is
// not a VIP says something only after a wait for the server's push.
std::string ownVipStatus() {
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(user()->profile());
    auto base = extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
    return base && base->vipStatus() ? base->vipStatus()->val().str() : std::string();
}

// Sends the event straight to the target, with no pointer position and no hit test, so it reaches
// the target even where something else covers it. The handlers run before this returns. The tests
// call it inside client.in.
void click(const std::shared_ptr<platform::DisplayObject>& target) {
    target->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
}

// The toolbar's VIP button, as the user clicks it.
void clickVipButton() {
    auto toolbar =
        std::dynamic_pointer_cast<Toolbar>(Contexts::available(contexts::GuiManager)->as<IGuiManager>().getToolbar());
    // A fatal assertion leaves only this helper, not the calling test. The caller would then fail
    // in its own wait for the dialog.
    ASSERT_TRUE(toolbar);
    click(testing::named<platform::Button>(*toolbar, "vipIcon"));
}

// Asks the client's own error manager for the text of code 29, so the tests compare the shown
// error with what the client itself would write and do not depend on the wording.
std::string purchaseFailedText() {
    auto context = Contexts::available(contexts::ErrorManager);
    auto errors =
        std::dynamic_pointer_cast<ErrorManagerMediator>(context->facade()->retrieveMediator(Text("ErrorManager")));
    return errors->errorCodeText(29, Value::null()).str();
}

// A post office that also notes whether an envelope may go on the alert stack.
class AlertFlagPostOffice : public testing::RecordingPostOffice {
public:
    // The flag is noted before the envelope is moved on to the base class; the envelope must not
    // be touched after that.
    void addNotificationEnvelope(std::shared_ptr<NotificationEnvelope> envelope, bool withAlert) override {
        alertFlags.push_back(withAlert);
        RecordingPostOffice::addNotificationEnvelope(std::move(envelope), withAlert);
    }
    // Overridden to do nothing, so a request to sync has no effect on what this post office has
    // recorded.
    void syncMessages() override {}
    // One entry for each added envelope, in order of arrival. Comparing the whole list with
    // {false} thus also proves that exactly one envelope came.
    std::vector<bool> alertFlags;
};

// The helpers build on each other: start() gives a client with a known balance, open() brings up
// the dialog with its deals, chooseDeal() opens a page over them, and confirm() presses the button
// of the confirmation page. Out of this order they would dereference a null panel or press a
// button whose page is not up.
class PremiumMembershipEndToEndTest : public ::testing::Test {
protected:
    // Signed on with `coins`, in the start room, the features switched as a test needs them.
    std::unique_ptr<WorldClient> start(int32_t coins) {
        auto client = std::make_unique<WorldClient>(small, "smalla");
        // Expectations, not assertions: a fatal gtest assertion can only stand in a function that
        // returns void, and this one returns the client.
        EXPECT_TRUE(client->settle([&] { return client->roomStatus() == "roomEntered"; })) << client->roomStatus();
        // The balance arrives on the user channel.
        EXPECT_TRUE(client->settleUserChannel(world, SmallWorld::kUserId));
        // Set only after the user channel is up, then waited for until the client holds the same
        // number. The page that a deal opens depends on that balance: 300 coins lead to the
        // confirmation, 120 to the missing coins.
        small.accountingService().setCoins(SmallWorld::kUserId, coins);
        EXPECT_TRUE(client->settle([&] { return client->in([] { return user()->balance(); }) == coins; }));
        return client;
    }
    void open(WorldClient& client) {
        client.in([] { clickVipButton(); });
        ASSERT_TRUE(client.settle([] { return dialogShown(); }));
        // The dialog can be shown before its deals have come, and the gold deal is asked for by a
        // request of its own, so both answers are waited for. The unchecked panel() relies on the
        // wait just before.
        ASSERT_TRUE(client.settle([] { return panel()->vipBundles().size() == 3 && panel()->goldVipBundle(); }));
        client.advance(100);
    }
    // Clicks the box of a deal and lets the page come.
    void chooseDeal(WorldClient& client, std::size_t index) {
        client.in([&] {
            auto p = panel();
            // The index picks from this list and not from vipBundles(): 0 is the one-month deal, 1
            // the three-month deal, 2 the gold deal. It is not range-checked, so a larger value
            // reads past the array.
            const std::shared_ptr<premiumMembership::VipDealBox> boxes[] = {p->dealBox1(), p->dealBox3(),
                                                                            p->dealBoxGold()};
            click(boxes[index]);
        });
        client.advance(100);
    }
    // Neither waits nor moves the clock, so a caller can press twice in a row or change the
    // server's state before looking at the answer.
    void confirm(WorldClient& client) {
        client.in([] { click(panel()->vipConfirmationCanvas()->okButtonConfirmation()); });
    }

    testing::TestWorld world;  // outlives the client
    // Built from the world and so declared after it: members are constructed in the order of
    // declaration and destroyed in reverse.
    SmallWorld small{world};
};

TEST_F(PremiumMembershipEndToEndTest,
       ADealBoughtForCoinsShowsTheCongratulationAndOnlyTheServerChangesStatusAndBalance) {
    // The deals' answer waits: the gold subscription's request has gone out with it all the same.
    world.script(kAccounting, "getVipBundles", 1, testing::WorldReply::asUsual().held("deals"));
    auto client = start(300);
    // Clicked by hand, since open() would wait for the very deals that are being held back here.
    client->in([] { clickVipButton(); });
    ASSERT_TRUE(client->settle([&] { return world.waitingCount("deals") == 1; }));
    ASSERT_TRUE(client->settle([&] { return world.callCount(kAccounting, "getGoldVipBundle") == 1; }))
        << "asked for without waiting for the deals";
    world.release("deals");
    // Clicks the toolbar button a second time while the dialog is already on its way, then waits
    // for the released deals.
    open(*client);
    // A second opening shows the same one dialog and asks for nothing again.
    client->in([] {
        Contexts::available(SmallWorld::kPremiumMembershipContext)
            ->as<IPremiumMembership>()
            .openPremiumMembershipDialog();
    });
    client->advance(200);
    // One request each for three openings: the first click, the click within open(), and the
    // direct call above.
    EXPECT_EQ(world.callCount(kAccounting, "getVipBundles"), 1);
    EXPECT_EQ(world.callCount(kAccounting, "getGoldVipBundle"), 1);

    chooseDeal(*client, 0);
    EXPECT_EQ(client->in(panelState), PremiumMembershipPanel::VIP_CONFIRMATION_STATE);
    confirm(*client);
    // The second press comes before the test has waited for any answer. It must not buy again,
    // which the call count below checks.
    confirm(*client);
    ASSERT_TRUE(client->settle([] { return panelState() == PremiumMembershipPanel::CONGRATULATIONS_STATE; }));
    EXPECT_EQ(world.callCount(kAccounting, "buyVipStatus"), 1);
    // Read from the server's own record, so it proves which deal arrived there and not merely
    // which box was clicked.
    EXPECT_EQ(small.accountingService().vipPurchases(), (std::vector<std::string>{"defaultMedium"}));
    // The server's message and push: the notification centre makes the user a VIP, the balance
    // drops to what the server says, and the dialog shows the new status.
    ASSERT_TRUE(client->settle([] { return ownVipStatus() == "VIP" && user()->balance() == 0; }));
    client->in([] {
        EXPECT_TRUE(dialogShown());
        EXPECT_EQ(panel()->vipStatus().str(), "VIP");
        EXPECT_EQ(panel()->userBalance(), 0);
        // Tells how the user came in, not what the user is now: it stays false although the status
        // above has become VIP.
        EXPECT_FALSE(panel()->userEnteredDialogAsVip());
    });
    // The congratulation's button closes the dialog.
    client->in([] { click(panel()->vipCongratulationsCanvas()->okButton()); });
    client->advance(100);
    client->in([] {
        EXPECT_FALSE(dialogShown());
        EXPECT_EQ(panelState(), "");
        EXPECT_FALSE(Contexts::available(contexts::GuiManager)->as<IGuiManager>().hasModalDialog())
            << "one dialog was shown, and it is gone";
    });
}

// The balance of 750 is exactly the price of the three-month deal, so the purchase brings it to 0,
// and that is what the test later waits for.
TEST_F(PremiumMembershipEndToEndTest, TheDialogFilesTheServersAnswerUnreadWithoutAnAlertAndChangesNoStatusItself) {
    auto client = start(750);
    // Put in place before the purchase, so that the server's message lands here. The test keeps
    // its own pointer to read the envelopes and flags afterwards.
    auto office = std::make_shared<AlertFlagPostOffice>();
    client->in([&] {
        Contexts::get(SmallWorld::kWorldContext)
            ->facade()
            ->createContext(Text(testing::RecordingPostOffice::CONTEXT), Text(), {}, {office});
    });
    open(*client);
    chooseDeal(*client, 1);
    confirm(*client);
    ASSERT_TRUE(client->settle([&] { return !office->envelopes.empty(); }));
    client->in([&] {
        EXPECT_EQ(panelState(), PremiumMembershipPanel::CONGRATULATIONS_STATE);
        auto change = office->envelopes.front()->content().as<VipStatusChangedMessage>();
        ASSERT_TRUE(change);
        // Box 1 is the three-month deal, hence three times the seconds of a month.
        EXPECT_EQ(change->vipExpiryDelta(), 3 * AccountingService::kMonthSeconds);
        EXPECT_FALSE(office->envelopes.front()->isRead());
        EXPECT_EQ(office->alertFlags, std::vector<bool>{false});
    });
    // With no notification centre to apply the message, the status stays; the balance comes
    // from the server's push alone.
    ASSERT_TRUE(client->settle([] { return user()->balance() == 0; }));
    // Looked at only after the balance has dropped. Asked any earlier, the status would be
    // unchanged simply because nothing had arrived yet.
    client->in([] {
        EXPECT_NE(ownVipStatus(), "VIP");
        EXPECT_EQ(panel()->vipStatus().str(), "NONE");
    });
}

TEST_F(PremiumMembershipEndToEndTest, MissingCoinsLeadToTheCoinPurchaseOverTheCardsAndATopUpClosesBoth) {
    // The id 15 is the handle by which the payment is completed at the end of the test.
    small.paymentService().setBundles("getCoinsBundlesForPayPal", {{.id = 15, .coins = 500, .price = 499}});
    auto client = start(120);
    client->in([] {
        // A partner edition whose coin purchase is the payment window.
        Contexts::available(contexts::ResourceManager)->setProperty("affiliate", Value(Text("peltoris")));
        features::enable(features::billing);
    });
    open(*client);
    chooseDeal(*client, 0);
    ASSERT_EQ(client->in(panelState), PremiumMembershipPanel::NOT_ENOUGH_MONEY_STATE);
    // Declared before the subscription whose listener writes into it by reference, so it is
    // destroyed after it.
    std::vector<int32_t> carried;
    Subscription heard = client->in([&] {
        return panel()->addEventListener(Text(NotEnoughMoneyCanvas::TOP_UP), [&](Event& e) {
            auto amounts = static_cast<KalvoVMDataEvent&>(e).data.as<Array>();
            for (const auto& v : amounts->items()) carried.push_back(v.asInt());
        });
    });
    // Fifty coins more lower the missing amount in place.
    small.accountingService().setCoins(SmallWorld::kUserId, 170);
    // The page's text is read only once the panel knows the new balance: the deal costs 300, so
    // with 170 coins 130 are missing, where 180 were missing at first.
    ASSERT_TRUE(client->settle([] { return panel()->userBalance() == 170; }));
    client->advance(100);
    client->in([] {
        EXPECT_EQ(panelState(), PremiumMembershipPanel::NOT_ENOUGH_MONEY_STATE);
        EXPECT_NE(panel()->notEnoughMoneyCanvas()->pageText()->htmlText().str().find("130 Coins"), std::string::npos)
            << panel()->notEnoughMoneyCanvas()->pageText()->htmlText().str();
    });
    client->in([] { click(panel()->notEnoughMoneyCanvas()->topUpButton()); });
    // The deal's price, then the missing amount. No wait is needed, as the listener runs within
    // the click.
    EXPECT_EQ(carried, (std::vector<int32_t>{300, 130}));
    // Null until the purchase module has its context, so the wait below can ask from the start. It
    // is looked up anew each time.
    auto billing = [] {
        auto context = Contexts::available(SmallWorld::kBillingContext);
        return context ? std::dynamic_pointer_cast<billing::BillingMediator>(
                             context->facade()->retrieveMediator(Text(billing::BillingMediator::NAME)))
                       : nullptr;
    };
    ASSERT_TRUE(client->settle([&] { return billing() && billing()->windowShown(); }));
    client->in([&] {
        // The cards wait under the purchase window, which the modal stack shows alone.
        EXPECT_TRUE(dialogShown());
        EXPECT_EQ(panelState(), "");
        // The dialog counts as shown although its panel hangs on no parent, so dialogShown() must
        // not be read as "visible on the stage".
        EXPECT_FALSE(panel()->parent());
    });
    ASSERT_TRUE(small.paymentService().completePayment(SmallWorld::kUserId, 15));
    // Completing the payment must close the purchase window and also the cards waiting beneath it;
    // the test itself closes neither.
    ASSERT_TRUE(client->settle([&] { return !dialogShown() && !billing()->windowShown(); }));
}

TEST_F(PremiumMembershipEndToEndTest, AFailedPurchaseShowsThePurchaseFaultAndChangesNothingInTheDialog) {
    auto client = start(300);
    open(*client);
    chooseDeal(*client, 0);
    // The server's balance is lower than the one the client showed: it refuses.
    small.paymentService().setBalance(SmallWorld::kUserId, 100);
    // The deal was chosen while the client held 300 coins, so the confirmation page came up. Only
    // the server knows of the 100, and the client still shows 300 after the refusal.
    confirm(*client);
    const std::string text = client->in(purchaseFailedText);
    ASSERT_TRUE(client->settle([&] { return !client->in(errorTexts).empty(); }));
    client->in([&] {
        EXPECT_EQ(errorTexts(), std::vector<std::string>{text});
        EXPECT_EQ(panelState(), PremiumMembershipPanel::VIP_CONFIRMATION_STATE);
        // The page stays after the fault, but its button stays disabled, so the same page offers
        // no second press.
        EXPECT_FALSE(panel()->vipConfirmationCanvas()->okButtonConfirmation()->enabled());
        EXPECT_EQ(user()->balance(), 300);
        EXPECT_NE(ownVipStatus(), "VIP");
    });
    // The refusal is checked on the server's side too: no purchase was recorded there.
    EXPECT_TRUE(small.accountingService().vipPurchases().empty());
}

TEST_F(PremiumMembershipEndToEndTest, APurchaseWhoseConnectionDropsIsNeverSentAgain) {
    // Only the answer is held back; the server carries out the purchase as usual. That is why the
    // deal is on record at the end although the client reports a failure.
    world.script(kAccounting, "buyVipStatus", 1, testing::WorldReply::asUsual().held("purchase"));
    auto client = start(300);
    open(*client);
    chooseDeal(*client, 0);
    confirm(*client);
    ASSERT_TRUE(client->settle([&] { return world.waitingCount("purchase") == 1; }));
    // A second purchase while the first is unanswered is dropped.
    client->in([] {
        // Sent as the panel's own event, past the confirmation button. It carries another deal
        // than the first, so a purchase that slipped through would show in the server's list as
        // well as in the call count.
        panel()->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
            Text(PremiumMembershipPanel::GET_VIP), Value(std::static_pointer_cast<Object>(panel()->vipBundles()[1]))));
    });
    // Stopping the listener cuts the connection under the unanswered call. Starting it again at
    // once matters: a client that tried to resend would reach the server and be counted.
    world.stopListener(SmallWorld::kHost);
    world.startListener(SmallWorld::kHost);
    const std::string text = client->in(purchaseFailedText);
    ASSERT_TRUE(client->settle([&] { return !client->in(errorTexts).empty(); }));
    // Gives a late resend time to happen before the calls are counted.
    client->advance(10000);
    EXPECT_EQ(world.callCount(kAccounting, "buyVipStatus"), 1);
    EXPECT_EQ(small.accountingService().vipPurchases(), (std::vector<std::string>{"defaultMedium"}));
    client->in([&] {
        EXPECT_EQ(errorTexts(), std::vector<std::string>{text});
        EXPECT_EQ(panelState(), PremiumMembershipPanel::VIP_CONFIRMATION_STATE);
    });
}

// The server no longer knows the client's message client: a warning other calls never hear. The
// purchase's caller does: the user is told, and the next purchase may go out.
TEST_F(PremiumMembershipEndToEndTest, APurchaseAnsweredByAnUnregisteredClientWarningEndsAndFreesTheNextOne) {
    // Scripted for the first call only, so the second purchase meets the ordinary service and can
    // succeed.
    world.script(kAccounting, "buyVipStatus", 1,
                 testing::WorldReply::failure("Warning.ClientUnknown", "Client 4F2A-11-B7-0-X9 not registered."));
    auto client = start(300);
    open(*client);
    chooseDeal(*client, 0);
    confirm(*client);
    const std::string text = client->in(purchaseFailedText);
    ASSERT_TRUE(client->settle([&] { return !client->in(errorTexts).empty(); }));
    EXPECT_EQ(client->in(errorTexts), std::vector<std::string>{text});
    // The scripted failure stands in for the service's work, so nothing was bought, and any
    // purchase seen later comes from the second attempt.
    EXPECT_TRUE(small.accountingService().vipPurchases().empty());
    client->in([] {
        // The event goes to the panel directly, as the confirmation button may still be disabled
        // after the failed attempt.
        panel()->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
            Text(PremiumMembershipPanel::GET_VIP), Value(std::static_pointer_cast<Object>(panel()->vipBundles()[0]))));
    });
    ASSERT_TRUE(client->settle([&] { return !small.accountingService().vipPurchases().empty(); }))
        << "the first purchase's answer released its lock";
    // The failed call and the one that bought the deal, with no hidden repeat between them.
    EXPECT_EQ(world.callCount(kAccounting, "buyVipStatus"), 2);
}

TEST_F(PremiumMembershipEndToEndTest, AUserWhoBecomesGoldVipWhileTheDialogIsOpenKeepsItOpenWithTheNewStatus) {
    auto client = start(0);
    open(*client);
    chooseDeal(*client, 2);
    // The payment wall told the operator: a month of Gold VIP and its coins.
    small.accountingService().completeGoldSubscription(SmallWorld::kUserId);
    ASSERT_TRUE(client->settle([] { return ownVipStatus() == "GOLD_VIP"; }));
    // Starting from 0 coins lets the balance be compared with the gold coins exactly. It is waited
    // for separately from the status, which may change at another moment.
    ASSERT_TRUE(client->settle([] { return user()->balance() == AccountingService::kGoldVipCoins; }));
    client->in([] {
        EXPECT_TRUE(dialogShown());
        EXPECT_EQ(panel()->vipStatus().str(), "GOLD_VIP");
        EXPECT_EQ(panel()->userBalance(), AccountingService::kGoldVipCoins);
        // The page opened by the gold box survives the change of status; the dialog does not fall
        // back to the plain cards.
        EXPECT_EQ(panelState(), PremiumMembershipPanel::GOLD_VIP_OPTIONS_STATE);
    });
}

// What the Gold VIP options open: the subscription's payment wall (in the page, else a new window)
// and, for the coins, the coin purchase (here the operator's payment wall).
TEST_F(PremiumMembershipEndToEndTest, TheGoldOptionsOpenThePaymentWallsAsTheSwitchesAndThePageAllow) {
    struct Case {
        bool page;
        bool subscriptionAtStart;  // "buyGoldVipSubscription" when the dialog is made
        bool subscriptionAtClick;
        bool billing;
        const char* subscribed;  // how the gold wall opened: the page's function, a new window, or not
        const char* coins;       // how the coin purchase's wall opened
    };
    // The subscription wall needs its switch on both times: case 4 turns it on only after the
    // dialog is made, case 5 turns it off before the click, and neither opens it. The billing
    // switch governs the coins alone, as case 2 shows. Without the page's function, case 1 sends
    // both walls to a new window.
    const Case cases[] = {
        {true, true, true, true, "client_orderCoins", "client_orderCoins"},
        {false, true, true, true, "_blank", "_blank"},
        {true, true, true, false, "client_orderCoins", ""},
        {true, false, false, true, "", "client_orderCoins"},
        {true, false, true, true, "", "client_orderCoins"},
        {true, true, false, true, "", "client_orderCoins"},
    };
    for (const auto& c : cases) {
        // A fresh world and client for each case: the recorded calls start empty, and the dialog
        // is made anew, which is the moment the first subscription switch is about.
        testing::TestWorld caseWorld;
        SmallWorld caseSmall{caseWorld};
        WorldClient client(caseSmall, "smalla");
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; }));
        client.page()->pageAvailable = c.page;
        auto subscription = [&](bool on) {
            client.in([&] {
                if (on)
                    features::enable(features::buyGoldVipSubscription);
                else
                    features::disable(features::buyGoldVipSubscription);
            });
        };
        client.in([&] {
            if (c.billing)
                features::enable(features::billing);
            else
                features::disable(features::billing);
        });
        // Must come before the first click on the toolbar, since that click makes the dialog.
        subscription(c.subscriptionAtStart);
        client.in([] { clickVipButton(); });
        ASSERT_TRUE(client.settle([] { return dialogShown() && panel()->vipBundles().size() == 3; }));
        subscription(c.subscriptionAtClick);
        client.in([] { panel()->handleGoldBundleClicked(); });
        client.advance(100);
        // Joins the page function or window name of every opening of the given wall. None gives
        // "", and opening it twice would give the name doubled, so one comparison checks both the
        // way and the number of openings.
        auto opened = [&](const std::string& wall) {
            std::string how;
            for (const auto& call : client.page()->calls)
                if (call.args.size() == 1 && call.args[0].asText().str() == wall) how += call.function;
            for (const auto& n : client.page()->navigations)
                if (n.url == wall) how += n.window;
            return how;
        };
        const std::string host = testing::PaymentService::providerHost;
        client.in([] { click(panel()->buyVipSubscriptionButton()); });
        client.advance(100);
        // The case number is the distance of the entry from the start of the array, so a failure
        // names its row, counted from 0.
        EXPECT_EQ(opened(host + "goldVip"), c.subscribed) << "case " << (&c - cases);
        client.in([] { click(panel()->getCoinsButton()); });
        client.advance(500);
        EXPECT_EQ(opened(host + "paymentWall"), c.coins) << "case " << (&c - cases);
        client.in([] { EXPECT_EQ(panelState(), PremiumMembershipPanel::GOLD_VIP_OPTIONS_STATE); });
    }
}

TEST_F(PremiumMembershipEndToEndTest, TheScreenShowsTheMissingCoinsPageOverTheDimmedDeals) {
    auto client = start(120);
    open(*client);
    chooseDeal(*client, 0);
    client->advance(200);
    platform::Renderer renderer;
    // One picture taken on the client's side; all the checks below read this same picture.
    auto shot = client->in([&] { return renderer.snapshot(*client->stage()); });
    // Compares red, green and blue one by one and ignores alpha. A channel may be off by up to 16:
    // 0x80 matches 0x90 but not 0x91. This leaves room for blending and rounding.
    auto near = [](uint32_t pixel, uint32_t rgb) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 0x10) return false;
        return true;
    };
    // The colour as it looks under a black backdrop: each channel is scaled by what the backdrop
    // lets through, and the added 0.5 rounds to the nearest value. With an alpha of 0.5, for
    // example, a channel of 200 would become 100.
    auto dimmed = [](uint32_t rgb) {
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            const double channel =
                double((rgb >> shift) & 0xFF) * (1 - premiumMembership::VipPageCanvas::BACKDROP_ALPHA);
            out |= uint32_t(channel + 0.5) << shift;
        }
        return out;
    };
    client->in([&] {
        auto p = panel();
        auto page = p->notEnoughMoneyCanvas();
        // Without a parent the page is not on display, and the places computed from it below would
        // mean nothing.
        ASSERT_TRUE(page && page->parent());
        // A plain spot of the one-month deal outside the page's box, and of the page's box.
        const auto deal = p->dealBox1()->localToGlobal({80, 90});
        const auto box = page->box()->localToGlobal({10, 10});
        EXPECT_TRUE(near(shot->getPixel(int(deal.x), int(deal.y)), dimmed(premiumMembership::VIP_DEAL_COLORS.fill)))
            << std::hex << shot->getPixel(int(deal.x), int(deal.y));
        // The box lies over the backdrop, so its colour is expected undimmed, unlike that of the
        // deal.
        EXPECT_TRUE(near(shot->getPixel(int(box.x), int(box.y)), premiumMembership::VipPageCanvas::BOX_COLOR))
            << std::hex << shot->getPixel(int(box.x), int(box.y));
        // The missing amount is written in its colour.
        const auto text = page->pageText()->getBounds(nullptr);
        int amount = 0;
        // Scans the bounds of the text and counts the pixels near the amount's colour. The check
        // asks for more than 20 and not for a fixed count, since the edges of letters blend with
        // the ground and the exact number depends on how the text is drawn.
        for (int y = int(text.y); y < int(text.y + text.height); ++y)
            for (int x = int(text.x); x < int(text.x + text.width); ++x)
                if (near(shot->getPixel(x, y), premiumMembership::VipCoinsIcon::RING)) ++amount;
        EXPECT_GT(amount, 20) << "pixels of the amount's colour in the text";
    });
}

}  // namespace
}  // namespace kalvo::app
