/*
 * Runs the billing window on the test stage against a BillingProxy and checks what it shows, pays
 * and reports as the selected method changes. The fixture plays the window control: a
 * PAYMENT_PROVIDER_SELECTED event from the window is written into the proxy, and the window
 * follows the proxy in turn. Tests mostly call show, then select, which sets a method with its
 * bundles and runs a frame, and then look at the page belonging to that method. Frames and timers
 * advance by hand, so work deferred to a frame or a delay is checked after ui.runFrames or
 * ui.loop().advance.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/view/BillingArt.h"
#include "module/billingV2/view/BillingViewFixture.h"
#include "module/billingV2/view/BillingWindow.h"
#include "platform/display/TextEvent.h"
#include "platform/render/PngCodec.h"
#include "support/RecordingFirebaseBridge.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"

using kalvo::testing::allNamed;
using kalvo::testing::named;

namespace kalvo::billing::testing {
namespace {

using kalvo::testing::RecordingFirebaseBridge;

class BillingWindowTest : public BillingViewTest {
protected:
    BillingWindowTest() {
        window->setHost(host);
        // The order matters: PAYPAL comes first and is therefore the method the tests expect to be
        // preselected. providers and the proxy's list share the same objects, which lets the tests
        // compare by pointer.
        ValueList list;
        for (const char* method : {PaymentMethods::PAYPAL, PaymentMethods::PAYSAFE, PaymentMethods::MOBILE_GOOGLE,
                                   PaymentMethods::MOBILE_DEBUG, PaymentMethods::PAYMENT_WALL}) {
            auto provider = std::make_shared<PaymentProvider>(Text(method));
            providers.push_back(provider);
            list.push_back(Value(std::static_pointer_cast<Object>(provider)));
        }
        proxy->setPaymentMethodList(std::make_shared<ArrayCollection>(std::move(list)));
        // What the window control does with a chosen method: it becomes the model's.
        chosen = window->addEventListener(Text(PaymentEvent::PAYMENT_PROVIDER_SELECTED), [this](Event& e) {
            // The reference cast throws std::bad_cast if an event of this type is not a
            // PaymentEvent.
            proxy->setSelectedProvider(dynamic_cast<PaymentEvent&>(e).paymentProvider());
        });
        // Comes last, so the window meets a proxy whose method list is filled and a listener that
        // is already in place.
        window->setProxy(proxy);
    }

    // Shows the window as the window control does, and lets it lay out.
    void show() {
        // Tests that imitate a window opened directly for a method leave this call out and add the
        // window themselves.
        window->addListeners();
        ui.add(window);
        ui.runFrames(3);
    }
    // Returns the object the window also works with, or null for a method that is not listed.
    // Tests that add a method must append it to providers as well, or select would set a null
    // provider.
    std::shared_ptr<PaymentProvider> provider(std::string_view method) const {
        for (const auto& p : providers)
            if (p->paymentMethod() == method) return p;
        return nullptr;
    }
    // The model selects a method and, for one with bundles, gives its list.
    void select(std::string_view method, std::shared_ptr<ArrayCollection> bundles = nullptr) {
        // The provider goes first and its bundles follow. The null in between means that even a
        // collection given a second time arrives after an empty value. Without a bundles argument
        // the proxy is left with no list, as while a method is still loading.
        proxy->setSelectedProvider(provider(method));
        proxy->setCoinBundlesForChoosenMethod(nullptr);
        proxy->setCoinBundlesForChoosenMethod(std::move(bundles));
        ui.runFrames(1);
    }
    // Clicks 6 units in from the object's own origin, converted to stage coordinates. The object
    // has to be on the stage and laid out, and at least that large, for the click to land on it.
    void clickOn(const DisplayObject& object) {
        const auto at = object.localToGlobal({6, 6});
        ui.click(at.x, at.y);
    }

    std::vector<std::shared_ptr<PaymentProvider>> providers;
    std::shared_ptr<BillingProxy> proxy = std::make_shared<BillingProxy>();
    std::shared_ptr<BillingWindow> window = std::make_shared<BillingWindow>();
    // Declared after the proxy and the window, so it is destroyed before them; its callback
    // captures this and uses the proxy.
    Subscription chosen;
};

TEST_F(BillingWindowTest, TheFirstShowingPreselectsTheFirstMethodAndItsPageFollowsTheModel) {
    HeardPayments payments(*window, PaymentEvent::DO_PAYMENT);
    show();
    EXPECT_EQ(proxy->selectedProvider(), providers[0]);
    // The empty state name stands for the standard page, the one behind teaserView().
    EXPECT_EQ(window->currentState().str(), "");
    EXPECT_EQ(window->teaserToggleButtonBar()->selectedProvider(), providers[0]);

    // Of the three bundles the second, id 18, is preselected, and continue must pay for that one
    // although nobody clicked a teaser.
    select(PaymentMethods::PAYPAL, listOf({bundle(17, 100, 200), bundle(18, 250, 400), bundle(19, 600, 800)}));
    EXPECT_EQ(window->teaserView()->paymentProvider(), providers[0]);
    clickOn(*window->teaserView()->continueButton());
    // An assertion rather than an expectation, because the next lines index into the events.
    ASSERT_EQ(payments.events.size(), 1u);
    EXPECT_EQ(payments.events[0]->paymentProvider(), providers[0]);
    EXPECT_EQ(payments.events[0]->coinsBundle()->id(), 18);
    EXPECT_TRUE(payments.events[0]->bubbles());

    // A method whose bundles are still loading pays nothing: no bundle of the method before.
    select(PaymentMethods::PAYSAFE);
    clickOn(*window->teaserView()->continueButton());
    EXPECT_EQ(payments.events.size(), 1u);
}

TEST_F(BillingWindowTest, TheReopenHintGoesTenSecondsAfterTheFirstPayAction) {
    HeardPayments payments(*window, PaymentEvent::DO_PAYMENT);
    show();
    select(PaymentMethods::PAYPAL, listOf({bundle(17, 100, 200), bundle(18, 250, 400)}));
    auto& page = *window->teaserView();
    clickOn(*page.continueButton());
    EXPECT_EQ(page.currentState().str(), StandardView::REOPEN_STATE);
    ui.runFrames(1);
    EXPECT_TRUE(named<ReopenHintCanvas>(page, "reopenHint")->visible());
    EXPECT_EQ(named<PatchedText>(page, "reopenHint/hintText")->text().str(), "The payment page opened. Not there?");
    ui.loop().advance(6000);
    // The hint's button pays again without prolonging the hint.
    clickOn(*named<ReopenHintCanvas>(page, "reopenHint")->payPalOpenAgainButton());
    ASSERT_EQ(payments.events.size(), 2u);
    EXPECT_EQ(payments.events[1]->coinsBundle()->id(), 18);
    // 6000 + 3900 = 9900 ms after the first pay action the hint still stands, and the next 100 ms
    // end it. Had the second click restarted the timer, the hint would last until about 16000 ms.
    ui.loop().advance(3900);
    EXPECT_EQ(page.currentState().str(), StandardView::REOPEN_STATE);
    ui.loop().advance(100);
    EXPECT_EQ(page.currentState().str(), "");
    EXPECT_FALSE(named<ReopenHintCanvas>(page, "reopenHint")->visible());
    EXPECT_FALSE(page.reopenTimerPending());

    // Another tab ends the hint at once, and a later pay action gets its full ten seconds.
    clickOn(*page.continueButton());
    ui.loop().advance(4000);
    // Dispatched from the bar with the method that is already selected, so the page stays the same
    // and the end of the hint can be seen on it.
    window->teaserToggleButtonBar()->dispatchEvent(std::make_shared<PaymentEvent>(
        Text(PaymentEvent::PAYMENT_PROVIDER_SELECTED), provider(PaymentMethods::PAYPAL), nullptr));
    EXPECT_EQ(page.currentState().str(), "");
    clickOn(*page.continueButton());
    // Checks that the 4000 ms spent on the ended hint do not count. A timer left over from it
    // would fire 6000 ms into this wait and clear the state too early.
    ui.loop().advance(9000);
    EXPECT_EQ(page.currentState().str(), StandardView::REOPEN_STATE);
    ui.loop().advance(1000);
    EXPECT_EQ(page.currentState().str(), "");

    // Leaving the screen cancels the timer and the hint.
    clickOn(*page.continueButton());
    // Both the state and the pending timer are checked, since a timer that survived the removal
    // would later act on a page that is off the screen.
    window->parent()->removeChild(window);
    EXPECT_EQ(page.currentState().str(), "");
    EXPECT_FALSE(page.reopenTimerPending());
}

TEST_F(BillingWindowTest, TheSMSPageShowsForItsMethodAndAnotherTabEndsItsInstructions) {
    // The longer list reuses the existing provider objects, so pointer comparisons still hold, and
    // it is set before show so that the first fill of the tabs already includes SMS.
    ValueList list;
    for (const auto& p : providers) list.push_back(Value(std::static_pointer_cast<Object>(p)));
    auto sms = std::make_shared<PaymentProvider>(Text(PaymentMethods::SMS));
    list.push_back(Value(std::static_pointer_cast<Object>(sms)));
    providers.push_back(sms);
    proxy->setPaymentMethodList(std::make_shared<ArrayCollection>(std::move(list)));
    show();
    // The country code equals the profile's current country, DE, and the page is expected to
    // preselect the bundle listed under it.
    auto dk = std::make_shared<CountryBundles>(Text("DE"));
    auto shortNumber = std::make_shared<CoinsBundleSMS>(CoinsBundleAbstract());
    shortNumber->bundleNumber = 1;
    dk->bundles->addItem(Value(shortNumber));
    auto all = std::make_shared<DictionaryCollection>(Text("countryCode"));
    all->addItem(Value(dk));
    select(PaymentMethods::SMS, all);
    // The page is looked up by name and dereferenced from here on, so the test stops if it was not
    // created.
    ASSERT_TRUE(named<SMSView>(*window, "smsView"));
    EXPECT_TRUE(named<SMSView>(*window, "smsView")->visible());
    EXPECT_FALSE(window->teaserView()->visible());
    EXPECT_EQ(named<SMSView>(*window, "smsView")->selectedBundle(), shortNumber);
    named<SMSView>(*window, "smsView")->pay();
    EXPECT_EQ(named<SMSView>(*window, "smsView")->currentState().str(), SMSView::DETAIL_STATE);
    // The event names SMS itself, the method already shown: choosing its tab again is enough to
    // leave the instructions.
    window->teaserToggleButtonBar()->dispatchEvent(
        std::make_shared<PaymentEvent>(Text(PaymentEvent::PAYMENT_PROVIDER_SELECTED), sms, nullptr));
    EXPECT_EQ(named<SMSView>(*window, "smsView")->currentState().str(), "");
    select(PaymentMethods::PAYPAL);
    EXPECT_FALSE(named<SMSView>(*window, "smsView")->visible());
    // Leaving the method also drops the page's bundles, so an old list is not kept behind the
    // hidden page.
    EXPECT_FALSE(named<SMSView>(*window, "smsView")->bundleCollection());
}

TEST_F(BillingWindowTest, ThePayPerCallPageShowsForItsMethodAndIsReevaluatedEachTimeItIsChosen) {
    ValueList list;
    for (const auto& p : providers) list.push_back(Value(std::static_pointer_cast<Object>(p)));
    auto byPhone = std::make_shared<PaymentProvider>(Text(PaymentMethods::PAY_PER_CALL));
    list.push_back(Value(std::static_pointer_cast<Object>(byPhone)));
    providers.push_back(byPhone);
    proxy->setPaymentMethodList(std::make_shared<ArrayCollection>(std::move(list)));
    show();
    // The list for this method is nested: the outer collection holds a ListContainer, whose own
    // list holds the bundles. With a single container the page reports one country.
    auto pin = std::make_shared<CoinsBundleKanzaloo>();
    pin->setId(5);
    pin->setCoins(100);
    pin->setCountryCode(Text("DE"));
    auto germany = std::make_shared<ListContainer>();
    germany->setList(listOf({pin}));
    const auto containers = listOf({germany});
    // Containers is kept in a variable because the same collection is given again when the method
    // is chosen a second time.
    select(PaymentMethods::PAY_PER_CALL, containers);
    ASSERT_TRUE(window->payPerCallView());
    EXPECT_TRUE(window->payPerCallView()->visible());
    EXPECT_FALSE(window->teaserView()->visible());
    EXPECT_EQ(window->payPerCallView()->selectedBundle(), pin);
    window->payPerCallView()->pay();
    EXPECT_EQ(window->payPerCallView()->currentState().str(), PayPerCallView::DETAIL_STATE);

    // Another method's list leaves the page's countries alone; choosing the method again starts
    // from the bundle's own state.
    proxy->setCoinBundlesForChoosenMethod(listOf({bundle(1, 100, 200)}));
    EXPECT_EQ(window->payPerCallView()->countries().size(), 1u);
    proxy->setSelectedProvider(provider(PaymentMethods::PAYPAL));
    ui.runFrames(1);
    EXPECT_FALSE(window->payPerCallView()->visible());
    proxy->setSelectedProvider(byPhone);
    // Before leaving, the page stood in DETAIL_STATE. Coming back with the same bundles must
    // select pin again but show the empty state, not the instructions opened earlier.
    proxy->setCoinBundlesForChoosenMethod(containers);
    ui.runFrames(1);
    EXPECT_TRUE(window->payPerCallView()->visible());
    EXPECT_EQ(window->currentState().str(), BillingWindow::STATE_PAY_PER_CALL);
    EXPECT_EQ(window->payPerCallView()->currentState().str(), "");
    EXPECT_EQ(window->payPerCallView()->selectedBundle(), pin);
}

TEST_F(BillingWindowTest, ADirectLinkMethodOpensItsPageEachTimeItIsChosen) {
    HeardPayments payments(*window, PaymentEvent::DO_PAYMENT);
    show();
    select(PaymentMethods::PAYMENT_WALL);
    ASSERT_TRUE(named<DirectPayPerLinkView>(*window, "directPayPerLinkView"));
    EXPECT_TRUE(named<DirectPayPerLinkView>(*window, "directPayPerLinkView")->visible());
    // This page words its hint with a resource of its own, different from the one the standard
    // page shows after paying.
    EXPECT_EQ(named<ReopenHintCanvas>(*named<DirectPayPerLinkView>(*window, "directPayPerLinkView"), "reopenHint")
                  ->openAgainResourceName()
                  .str(),
              "billing_openedLink_notClosing");
    select(PaymentMethods::PAYSAFE);
    EXPECT_FALSE(named<DirectPayPerLinkView>(*window, "directPayPerLinkView")->visible());
    select(PaymentMethods::PAYMENT_WALL);
    ui.runFrames(1);
    clickOn(*named<ReopenHintCanvas>(*named<DirectPayPerLinkView>(*window, "directPayPerLinkView"), "reopenHint")
                 ->payPalOpenAgainButton());
    // The three are the first choice of PAYMENT_WALL, the second choice after PAYSAFE, and the
    // click on the hint's button. Choosing PAYSAFE in between adds none.
    ASSERT_EQ(payments.events.size(), 3u);
    for (const auto& e : payments.events) {
        EXPECT_EQ(e->paymentProvider(), provider(PaymentMethods::PAYMENT_WALL));
        // A direct link method has no bundles, so listeners to DO_PAYMENT must accept an event
        // without one.
        EXPECT_FALSE(e->coinsBundle());
        EXPECT_TRUE(e->bubbles());
    }
}

TEST_F(BillingWindowTest, EachMethodShowsItsState) {
    show();
    struct Case {
        const char* method;
        const char* state;
    };
    // PAYSAFE comes last on purpose of its empty state: it checks the way back from the special
    // pages to the standard one, not just the starting state.
    for (const Case& c : {Case{PaymentMethods::MOBILE_GOOGLE, BillingWindow::STATE_MOBILE},
                          Case{PaymentMethods::MOBILE_DEBUG, BillingWindow::STATE_DEBUG},
                          Case{PaymentMethods::PAYMENT_WALL, BillingWindow::STATE_DIRECT_PAY_PER_LINK},
                          Case{PaymentMethods::PAYSAFE, ""}}) {
        SCOPED_TRACE(c.method);
        select(c.method);
        EXPECT_EQ(window->currentState().str(), c.state);
        // The method was set on the proxy and no tab was clicked, so this checks that the bar
        // follows the model.
        EXPECT_EQ(window->teaserToggleButtonBar()->selectedProvider(), provider(c.method));
        // The standard page is visible exactly when the state name is empty.
        EXPECT_EQ(window->teaserView()->visible(), std::string(c.state).empty());
    }
    // Pages once made are kept.
    EXPECT_TRUE(named<MobileView>(*window, "mobileView"));
    EXPECT_FALSE(named<MobileView>(*window, "mobileView")->visible());
    EXPECT_TRUE(named<DebugView>(*window, "debugView"));
}

TEST_F(BillingWindowTest, AMethodOpenedBeforeTheTabsFirstFillStaysSelected) {
    // The window control opens a method directly on a window that was never shown.
    proxy->setSelectedProvider(provider(PaymentMethods::PAYSAFE));
    // Records next to the fixture's own listener. If the first fill announced the first tab, that
    // listener would overwrite PAYSAFE with PAYPAL in the proxy, which the checks below would
    // show.
    HeardPayments chosenTabs(*window, PaymentEvent::PAYMENT_PROVIDER_SELECTED);
    ui.add(window);
    ui.runFrames(3);
    EXPECT_EQ(proxy->selectedProvider(), provider(PaymentMethods::PAYSAFE));
    EXPECT_EQ(window->teaserToggleButtonBar()->selectedProvider(), provider(PaymentMethods::PAYSAFE));
    EXPECT_TRUE(chosenTabs.events.empty());
}

TEST_F(BillingWindowTest, ALaterShowingAppliesTheSelectedMethodOneFrameAfterItIsOnTheScreen) {
    // First shown for a method opened directly, without addListeners.
    proxy->setSelectedProvider(provider(PaymentMethods::MOBILE_GOOGLE));
    ui.add(window);
    ui.runFrames(3);
    window->parent()->removeChild(window);
    // Closed: the window control resets to the first method; the state follows only once shown.
    proxy->setSelectedProvider(providers[0]);
    // A marker: STATE_DEBUG fits neither the old method nor the new one, so it shows whether the
    // window has applied the selection yet.
    window->setCurrentState(Text(BillingWindow::STATE_DEBUG));
    window->addListeners();
    ui.add(window);
    // Read straight after adding, before a frame has run, so the marker must still be there.
    EXPECT_EQ(window->currentState().str(), BillingWindow::STATE_DEBUG);
    ui.runFrames(2);
    EXPECT_EQ(window->currentState().str(), "");
    EXPECT_EQ(window->teaserToggleButtonBar()->selectedProvider(), providers[0]);
}

TEST_F(BillingWindowTest, LogLinesWaitForTheDebugPageAndArriveInOrder) {
    show();
    window->addLog(Text("store ready"));
    window->addLog(Text("products: 3"));
    ui.runFrames(1);
    // Logging alone must not create the debug page; the lines stay in the backlog even though a
    // frame has passed.
    EXPECT_TRUE(allNamed<DebugView>(*window, "debugView").empty());
    EXPECT_EQ(window->logBacklog().size(), 2u);

    select(PaymentMethods::MOBILE_DEBUG);
    ASSERT_TRUE(named<DebugView>(*window, "debugView"));
    EXPECT_EQ(named<DebugView>(*window, "debugView")->shownLines(),
              (std::vector<Text>{Text("store ready"), Text("products: 3")}));
    // The backlog is emptied once handed over, so the same lines cannot be delivered a second
    // time.
    EXPECT_TRUE(window->logBacklog().empty());
}

TEST_F(BillingWindowTest, TheDebugPageShowsTheLinesOfOneFrameTogether) {
    show();
    select(PaymentMethods::MOBILE_DEBUG);
    auto& debug = *named<DebugView>(*window, "debugView");
    for (const char* line : {"one", "two", "three"}) window->addLog(Text(line));
    EXPECT_TRUE(debug.shownLines().empty()) << "nothing before the frame's commit";
    ui.runFrames(1);
    EXPECT_EQ(debug.shownLines(), (std::vector<Text>{Text("one"), Text("two"), Text("three")}));

    // After clearing, the next line has to stand alone: the cleared lines must not return with the
    // following frame.
    clickOn(*named<uikit::Button>(debug, "clearButton"));
    window->addLog(Text("four"));
    ui.runFrames(1);
    EXPECT_EQ(debug.shownLines(), std::vector<Text>{Text("four")});
}

TEST_F(BillingWindowTest, TheStorePageBuysThePreselectedProductOncePerChoice) {
    auto store = std::make_shared<RecordingStore>();
    // The installed store is global rather than part of the window; the fixture's destructor
    // uninstalls it so that later tests start without one.
    MobileBillingProvider::install(store);
    show();
    // The products arrive unsorted, as 1200, 100 and 500 coins. The page puts them in rising
    // order, so the middle teaser is 500 coins (id 2), which is preselected, and teasers()[2] is
    // 1200 coins (id 3).
    select(PaymentMethods::MOBILE_GOOGLE, listOf({RecordingStore::product(3, 1200, "€9.99").as<Object>(),
                                                  RecordingStore::product(1, 100, "€0.99").as<Object>(),
                                                  RecordingStore::product(2, 500, "€4.99").as<Object>()}));
    auto& page = *named<MobileView>(*window, "mobileView");
    ASSERT_TRUE(page.selectedBundle());
    EXPECT_EQ(page.selectedBundle()->coins(), 500);
    EXPECT_EQ(page.profileId(), kOwnId);

    // Three quick clicks must lead to one purchase; after the first, continue is held back for the
    // same choice.
    for (int i = 0; i < 3; ++i) clickOn(*page.continueButton());
    ASSERT_EQ(store->purchases.size(), 1u);
    EXPECT_EQ(store->purchases[0]->id(), 2);

    // Another product is another choice: continue buys it.
    clickOn(*page.teaserView()->teasers()[2]);
    clickOn(*page.continueButton());
    // The hold applies to the new choice as well, so this second click adds nothing and the count
    // stops at two.
    clickOn(*page.continueButton());
    ASSERT_EQ(store->purchases.size(), 2u);
    EXPECT_EQ(store->purchases[1]->id(), 3);
    EXPECT_EQ(named<platform::Label>(page, "centeredText")->text(), Text(""));

    // The store never answers: once its dialog had the time to open (and was cancelled), continue
    // asks the store again for the same product.
    ui.loop().advance(MobileView::STORE_OPENING_MS);
    ui.runFrames(1);
    clickOn(*page.continueButton());
    ASSERT_EQ(store->purchases.size(), 3u);
    EXPECT_EQ(store->purchases[2]->id(), 3);
}

TEST_F(BillingWindowTest, AFailedProductListShowsTheErrorAndBuysNothing) {
    auto store = std::make_shared<RecordingStore>();
    MobileBillingProvider::install(store);
    show();
    // The controller gives a failed request an empty list and then sets the provider's flag.
    select(PaymentMethods::MOBILE_GOOGLE, listOf({}));
    auto& page = *named<MobileView>(*window, "mobileView");
    // An empty list by itself does not count as an error; the page may report one only after the
    // provider's flag is set.
    EXPECT_FALSE(page.hasLoadingError());
    // Set on the provider after its page is already showing, so the page has to notice the change
    // without a new selection.
    provider(PaymentMethods::MOBILE_GOOGLE)->setHasLoadingError(true);
    ui.runFrames(1);
    EXPECT_TRUE(page.hasLoadingError());
    EXPECT_EQ(named<platform::Label>(page, "centeredText")->text(),
              Text("Sorry, an error occurred. Please try again later."));
    for (const auto& teaser : page.teaserView()->teasers()) EXPECT_FALSE(teaser->visible());
    // With no product to select, continue must leave the installed store untouched.
    clickOn(*page.continueButton());
    EXPECT_TRUE(store->purchases.empty());
}

TEST_F(BillingWindowTest, WithoutAStoreContinueCallsNone) {
    show();
    select(PaymentMethods::MOBILE_GOOGLE, listOf({RecordingStore::product(1, 100, "€0.99").as<Object>()}));
    // A bundle is selected, so a missing choice is not the reason why nothing is bought. The click
    // has to cope with instance() being empty.
    ASSERT_TRUE(named<MobileView>(*window, "mobileView")->selectedBundle());
    clickOn(*named<MobileView>(*window, "mobileView")->continueButton());
    EXPECT_FALSE(MobileBillingProvider::instance());
}

TEST_F(BillingWindowTest, LinksCloseAndTheAdvertTellTheWindowControl) {
    std::vector<std::string> heard;
    std::vector<Subscription> subscriptions;
    // The lambda copies type, since the loop variable changes with each pass, and the
    // subscriptions are stored so that they outlive the loop.
    for (const char* type : {BillingWindow::AGB, BillingWindow::BACK, BillingWindow::CLOSE})
        subscriptions.push_back(
            window->addEventListener(Text(type), [&heard, type](Event&) { heard.emplace_back(type); }));
    show();
    EXPECT_EQ(named<AdvertisementComponent>(*window, "adComp")->toolboxUrl(), Text("%{ads.billingDialogAd1StSession}"));
    // Stands in for a click on a link: the event text is what follows "event:" in the href of the
    // securePayment text, here agb.
    named<TextWithPseudoSelectorsInHTML>(*window, "securePaymentText")
        ->dispatchEvent(std::make_shared<platform::TextEvent>(Text("link"), Text("agb")));
    named<TextWithPseudoSelectorsInHTML>(*window, "securePaymentText")
        ->dispatchEvent(std::make_shared<platform::TextEvent>(Text("link"), Text("back")));
    clickOn(*window->closeButton());
    EXPECT_EQ(heard, (std::vector<std::string>{"agb", "back", "close"}));

    // The flag is set before a second window is created and shown, which must then pick the other
    // advert placeholder. That window has a host but no proxy, so the advert may not depend on
    // one.
    profile->setPayingUser(true);
    auto paying = std::make_shared<BillingWindow>();
    paying->setHost(host);
    ui.add(paying);
    ui.runFrames(1);
    EXPECT_EQ(named<AdvertisementComponent>(*paying, "adComp")->toolboxUrl(), Text("%{ads.billingDialogAd}"));
}

TEST_F(BillingWindowTest, OnlyAShownWindowClosesOnTheWebViewsReport) {
    // The bridge is not passed to the window, which must find it by itself when it begins to
    // listen.
    auto bridge = std::make_shared<RecordingFirebaseBridge>();
    int closes = 0;
    auto closed = window->addEventListener(Text(BillingWindow::CLOSE), [&closes](Event&) { ++closes; });
    show();
    select(PaymentMethods::PAYMENT_WALL);
    EXPECT_TRUE(window->listensToPaymentClosed());
    bridge->dispatchEvent(std::make_shared<Event>(Text(FirebaseBridge::PAYMENT_CLOSED)));
    EXPECT_EQ(closes, 1);
    // One report ends the listening, so a second one would not close the window again.
    EXPECT_FALSE(window->listensToPaymentClosed());

    // Closing resets to the first method while the window is taken off the screen.
    select(PaymentMethods::PAYMENT_WALL);
    window->parent()->removeChild(window);
    EXPECT_FALSE(window->listensToPaymentClosed());
    // The report now comes while the window is off the screen, and the close count must stay at 1.
    bridge->dispatchEvent(std::make_shared<Event>(Text(FirebaseBridge::PAYMENT_CLOSED)));
    EXPECT_EQ(closes, 1);
    bridge->tearDown(true);
}

TEST_F(BillingWindowTest, HidingTheAdvertKeepsThePageAndReturningRestoresTheState) {
    show();
    select(PaymentMethods::MOBILE_GOOGLE, listOf({}));
    // STATE_HIDE_AD takes the advert away but names no page, so the window has to keep showing the
    // page of the state before it. Deriving page visibility from the state name alone would hide
    // the mobile page here.
    window->setCurrentState(Text(BillingWindow::STATE_HIDE_AD));
    ui.runFrames(1);
    EXPECT_FALSE(named<AdvertisementComponent>(*window, "adComp")->visible());
    EXPECT_TRUE(named<MobileView>(*window, "mobileView")->visible());
    window->setCurrentState(Text(BillingWindow::STATE_MOBILE));
    ui.runFrames(1);
    EXPECT_TRUE(named<AdvertisementComponent>(*window, "adComp")->visible());
    EXPECT_TRUE(named<MobileView>(*window, "mobileView")->visible());
}

TEST_F(BillingWindowTest, TheDrawnWindowShowsItsTabsTheFirstSelected) {
    show();
    select(PaymentMethods::PAYPAL, listOf({bundle(17, 100, 200), bundle(18, 250, 400)}));
    ui.runFrames(2);
    auto shot = ui.render();
    platform::testing::keepScreenshot(*shot, "billing-window");
    const auto rows = window->teaserToggleButtonBar()->tabList()->visibleRenderers();
    // The five methods fit on one page of tabs, so a row is expected for each provider. The
    // indexing below relies on it.
    ASSERT_EQ(rows.size(), providers.size());
    // Maps a point in the part's own coordinates to a pixel of the screenshot. The mask drops the
    // top byte, leaving the 24 colour bits to compare with the COLOR constants.
    auto colourOf = [&](const DisplayObject& part, double x, double y) {
        const auto at = part.localToGlobal({x, y});
        return shot->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
    };
    EXPECT_EQ(colourOf(*rows[0], 60, 34), SideTabSelected::COLOR);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(colourOf(*rows[i], 60, 34), SideTabInactive::COLOR) << i;
    // Index 1 is the preselected bundle, the second of the two given.
    EXPECT_EQ(colourOf(*window->teaserView()->teaserView()->teasers()[1], 100, 120), PaymentBundleSelected::COLOR);
}

TEST_F(BillingWindowTest, ThePreloaderShowsWhileAnyTextIsSet) {
    show();
    window->setLoadingText(Text("Loading…"));
    ui.runFrames(1);
    EXPECT_TRUE(window->preloader()->visible());
    EXPECT_EQ(window->preloader()->preloadingText(), Text("Loading…"));
    // An empty text is the signal to hide; the preloader has no separate switch in this test. As
    // with showing, the change is read after a frame.
    window->setLoadingText(Text());
    ui.runFrames(1);
    EXPECT_FALSE(window->preloader()->visible());
}

}  // namespace
}  // namespace kalvo::billing::testing
