/*
 * Runs the mediator, controller and proxy together in one billing context, while the host page,
 * the RPC manager and the GUI manager only record what reaches them. A test sets the edition and
 * country the recorders answer with, calls start() to register the three parts, and then acts
 * through the mediator's methods or through events dispatched on its window. Results are read back
 * from the recorded calls, the provider selected in the proxy and the counters of the two
 * callbacks. Recorders keep their entries through a whole test, so a test that compares complete
 * lists clears them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/external/FirebaseWebDimensions.h"
#include "core/features/FeatureHost.h"
#include "module/billingV2/BillingFixture.h"
#include "module/billingV2/controller/BillingController.h"
#include "module/billingV2/controller/BillingMediator.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/view/BillingWindow.h"
#include "platform/display/Sprite.h"
#include "platform/host/Security.h"
#include "platform/ui/controls/Alert.h"

namespace kalvo::billing::testing {
namespace {

using M = PaymentMethods;

// The GUI manager's modal stack: a dialog added is on screen (it has a parent) until removed.
class ModalStack : public RecordingMember<IGuiManager> {
public:
    // The log comes from the fixture, so tests can count dialog calls in it by name, as in
    // log->count("addModalDialog").
    explicit ModalStack(std::shared_ptr<CallLog> log) : RecordingMember("GuiManager", std::move(log)) {}
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool closeOnClickOutside, bool animate,
                        bool keepPosition, bool blur) override {
        RecordingMember::addModalDialog(dialog, closeOnClickOutside, animate, keepPosition, blur);
        // The call is recorded for every dialog, but only one that is also a DisplayObject can get
        // the layer as its parent.
        if (auto shown = std::dynamic_pointer_cast<platform::DisplayObject>(dialog)) layer->addChild(shown);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        RecordingMember::removeModalDialog(dialog);
        auto shown = std::dynamic_pointer_cast<platform::DisplayObject>(dialog);
        // The parent test makes a repeated removal, or the removal of a dialog that was never
        // added, a recorded call with no other effect.
        if (shown && shown->parent() == layer) layer->removeChild(shown);
    }
    // Being a child of this sprite is what counts as being on screen here.
    std::shared_ptr<platform::Sprite> layer = std::make_shared<platform::Sprite>();
};

// A callback that counts its calls.
struct Counted {
    int calls = 0;
    // The function captures this, so a Counted must outlive every call of fn. A copy would share
    // the function and still count in the original.
    std::shared_ptr<Function> fn = std::make_shared<Function>([this](Args) {
        ++calls;
        return Value();
    });
};

class BillingMediatorTest : public BillingFixture {
protected:
    // Members are initialised before this body runs, so gui already exists when it is registered.
    // That puts the GUI manager and the wall's address in place before a test can call start().
    BillingMediatorTest() {
        links->setPaymentWallUrl(Text("https://pay.kalvo.test/paymentWall"));
        client.context(contexts::GuiManager, gui);
    }
    // The context as its declaration makes it: the model, the controller, then the window control.
    void start() { client.context(contexts::Billing, proxy, controller, mediator); }
    // Answers are set on the recorders, not on the model, so this works before or after start().
    // The first test changes them for each row on a running context and so relies on the mediator
    // asking anew at each opening. Inside this method, client is the parameter and hides the
    // fixture's member of that name.
    void edition(const char* client, const char* country) {
        resources->recorded().answer("affiliate", Value(Text(client)));
        profiles->recorded().answer("getPaymentCountryVal", Value(Text(country)));
    }
    // Events enter at the window itself, where the tests stand in for the controls and method
    // pages that would raise them.
    void fire(const std::shared_ptr<platform::Event>& event) { mediator->window()->dispatchEvent(event); }

    std::shared_ptr<ModalStack> gui = std::make_shared<ModalStack>(log);
    std::shared_ptr<BillingProxy> proxy = std::make_shared<BillingProxy>();
    std::shared_ptr<BillingController> controller = std::make_shared<BillingController>();
    std::shared_ptr<BillingMediator> mediator = std::make_shared<BillingMediator>();
};

// The four ways an opening can end. The three walls share one address and differ in the way it is
// opened: a call to the page, an operation on the Firebase bridge, or a navigation to a new
// browser window.
enum class Opens { Window, PageWall, ViewWall, BrowserWall };

// All rows run against one started context, so each row has to undo or overwrite what the row
// before it left. The rows work in pairs: fenlo gets the wall in DE but the window in TR, tamsel
// the wall in DE but the window in GR, and kalvo_de in DE changes from the wall to the window when
// either mobile or canvas is set.
TEST_F(BillingMediatorTest, TheWindowOrTheWallByPlatformCanvasEditionAndCountry) {
    const struct {
        const char* client;
        const char* country;
        bool mobile;
        bool canvas;
        const char* host;  // "page", "view" or "browser"
        Opens opens;
    } cases[] = {
        {"fenlo", "DE", false, false, "page", Opens::PageWall},
        {"fenlo", "TR", false, false, "page", Opens::Window},
        {"peltoris", "DE", false, false, "page", Opens::Window},
        {"jasp", "US", false, false, "page", Opens::Window},
        {"tamsel", "GR", false, false, "page", Opens::Window},
        {"tamsel", "DE", false, false, "page", Opens::PageWall},
        {"kalvo_de", "DE", true, false, "page", Opens::Window},
        {"kalvo_de", "DE", false, true, "page", Opens::Window},
        {"kalvo_de", "DE", false, false, "view", Opens::ViewWall},
        {"kalvo_de", "DE", false, false, "browser", Opens::BrowserWall},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.client) + " " + c.country + " " + c.host + (c.mobile ? " mobile" : "") +
                     (c.canvas ? " canvas" : ""));
        edition(c.client, c.country);
        // The feature switch is not part of the fixture and keeps its value between rows. Without
        // the explicit disable, the mobile row would leave it on for the kalvo_de rows that
        // follow.
        c.mobile ? features::enable(features::mobile) : features::disable(features::mobile);
        facebook->recorded().answer("isFacebookCanvas", Value(c.canvas));
        // The host is made of two settings: "page" has an available page and no bridge, "view" has
        // a bridge and no page, and "browser" has neither.
        page->pageAvailable = std::string(c.host) == "page";
        if (std::string(c.host) == "view") bridge = std::make_shared<RecordingFirebaseBridge>();
        // The checks below compare whole lists and sizes, so entries of earlier rows must be gone.
        page->calls.clear();
        page->navigations.clear();
        Counted charged, closed;

        mediator->showBillingScreen(charged.fn, closed.fn);
        EXPECT_EQ(mediator->windowShown(), c.opens == Opens::Window);
        const std::string wall = "https://pay.kalvo.test/paymentWall";
        // The empty list matters as much as the full one: neither the window nor the other two
        // walls may call the page.
        EXPECT_EQ(pageCalls(), c.opens == Opens::PageWall ? std::vector<std::string>{"client_orderCoins " + wall}
                                                          : std::vector<std::string>{});
        EXPECT_EQ(page->navigations.size(), c.opens == Opens::BrowserWall ? 1u : 0u);
        if (c.opens == Opens::BrowserWall) {
            EXPECT_EQ(page->navigations[0].url + " " + page->navigations[0].window, wall + " _blank");
        }
        // Only the "view" row has a bridge. The size is asserted first because the next lines read
        // element 0.
        if (bridge) {
            ASSERT_EQ(bridge->calls.size(), 1u);
            EXPECT_EQ(bridge->calls[0].operation + " " + bridge->calls[0].page, "openPayment " + wall);
            EXPECT_EQ(bridge->calls[0].dimensions, FixedFirebaseWebDimensions::PAYMENT());
            // The bridge must be gone before the next row, because "browser" stands for a client
            // with neither page nor bridge.
            bridge->tearDown(true);
            bridge.reset();
        }
        // The wall keeps no callback: nothing the client does later calls one.
        mediator->topUp();
        mediator->closeBillingScreen();
        // In a window row topUp() closes the window and runs the charged callback once, so the
        // closeBillingScreen() after it finds nothing open and closed stays at 0. In a wall row
        // both counters stay at 0.
        EXPECT_EQ(charged.calls, c.opens == Opens::Window ? 1 : 0);
        EXPECT_EQ(closed.calls, 0);
    }
}

// Uses peltoris in DE because that pair opens the window, and callbacks are kept only for the
// window.
TEST_F(BillingMediatorTest, OnlyTheTopUpClosesAsChargedAndEachOpeningsCallbacksRunOnce) {
    edition("peltoris", "DE");
    start();
    Counted a, b, c, d;
    mediator->showBillingScreen(c.fn, d.fn);
    // Asked again while it shows: the window stays, the callbacks are the new ones.
    mediator->showBillingScreen(a.fn, b.fn);
    // The second request must not add the dialog again, although it does replace the callbacks.
    EXPECT_EQ(log->count("addModalDialog"), 1u);
    mediator->topUp();
    EXPECT_FALSE(mediator->windowShown());
    // c and d were replaced before anything closed, so they never run. The top-up runs a and
    // leaves b alone, which gives 1, 0, 0, 0.
    EXPECT_EQ(std::vector<int>({a.calls, b.calls, c.calls, d.calls}), std::vector<int>({1, 0, 0, 0}));

    // A top-up or a close with the window hidden (every room start closes) calls nothing.
    mediator->topUp();
    mediator->closeBillingScreen();
    // The sum is still the single call from the first top-up, so neither callback ran a second
    // time.
    EXPECT_EQ(a.calls + b.calls, 1);

    // The window's own close event: the close callback only.
    mediator->showBillingScreen(a.fn, b.fn);
    // This opening reuses a and b, so their counts go on from 1 and 0: the close event raises b to
    // 1 and leaves a at 1.
    fire(std::make_shared<platform::CloseEvent>(Text(platform::CloseEvent::CLOSE)));
    EXPECT_FALSE(mediator->windowShown());
    EXPECT_EQ(std::vector<int>({a.calls, b.calls}), std::vector<int>({1, 1}));
    // The window is already hidden by its own event, so this close must not run b again.
    mediator->closeBillingScreen();
    EXPECT_EQ(b.calls, 1);
}

// Closing puts the selection back on the first provider, and that change is itself announced by
// the proxy. A listener that reacts to it by paying would order coins during a close, which is the
// case built here.
TEST_F(BillingMediatorTest, ClosingStartsTheNextOpeningOnTheFirstMethodAndIgnoresPaymentsRaisedMeanwhile) {
    edition("tamsel", "GR");
    start();
    // The test needs a second provider to move away from, and getItemAt(1) below depends on it.
    // The list for tamsel in GR has three methods.
    ASSERT_GT(proxy->paymentMethodList()->length(), 1u);
    auto first = proxy->firstProvider();
    auto second = proxy->paymentMethodList()->getItemAt(1).as<PaymentProvider>();
    mediator->showBillingScreen();
    fire(std::make_shared<PaymentEvent>(Text(PaymentEvent::PAYMENT_PROVIDER_SELECTED), second));
    EXPECT_EQ(proxy->selectedProvider(), second);

    // A method page that pays as soon as it is selected, as the direct-link page does.
    auto paying = proxy->addEventListener(Text(BillingProxy::SELECTED_PROVIDER_CHANGED), [&](platform::Event&) {
        // Runs inside the proxy's change event, so during closeBillingScreen() it raises the
        // payment for the first provider before the close has returned.
        fire(
            std::make_shared<PaymentEvent>(Text(PaymentEvent::DO_PAYMENT), proxy->selectedProvider(), bundle(3), true));
    });
    // Leaves only the calls made by the close itself for the check below.
    page->calls.clear();
    mediator->closeBillingScreen();
    // The selection did change from second to first, so the listener above had its chance to pay
    // and the empty page calls mean something.
    EXPECT_EQ(proxy->selectedProvider(), first);
    EXPECT_TRUE(page->calls.empty()) << "no payment while closing";

    // Outside a close a payment request reaches the controller.
    fire(std::make_shared<PaymentEvent>(Text(PaymentEvent::DO_PAYMENT), provider(M::PAYPAL), bundle(17), true));
    // The bundle's id 17 ends up in the query of the PayPal address, and that address is the
    // argument of the page call.
    EXPECT_EQ(pageCalls(),
              std::vector<std::string>{"client_orderCoins https://pay.kalvo.test/paypal?coinsBundleId=17"});
}

// Unlike showBillingScreen(), openPaymentMethod() does not choose between window and wall.
TEST_F(BillingMediatorTest, OpeningAMethodShowsTheWindowOnItOrOnTheMethodItShowedBefore) {
    edition("kalvo_de", "DE");  // the wall for showBillingScreen: openPaymentMethod opens the window all the same
    start();
    auto before = proxy->selectedProvider();
    // An unknown method still opens the window, but must neither clear nor change the selection.
    mediator->openPaymentMethod(Text("noSuchMethod"));
    EXPECT_TRUE(mediator->windowShown());
    EXPECT_EQ(proxy->selectedProvider(), before);
    mediator->openPaymentMethod(Text(M::PAYPAL));
    ASSERT_NE(proxy->selectedProvider(), nullptr);
    EXPECT_EQ(proxy->selectedProvider()->paymentMethod(), Text(M::PAYPAL));
    // The second call found the window open and only changed the method, so one dialog was added
    // for both calls.
    EXPECT_EQ(log->count("addModalDialog"), 1u);
    // One request in total: selecting PayPal loads its bundles, while the unknown method asked for
    // nothing.
    EXPECT_EQ(rpc->calls.size(), 1u) << "its bundles load";
}

TEST_F(BillingMediatorTest, APhonePagesPinRequestIsAskedOfTheServerByTheMediatorAndItsAnswerGoesBackToThePage) {
    edition("kalvo_de", "DE");
    start();
    auto pinBundle = std::make_shared<CoinsBundleKanzaloo>();
    pinBundle->setId(5);
    const auto pinCalls = [&] {
        // Collects only the PIN requests, so other recorded RPC calls cannot disturb the counts.
        // The entries are copies, taken at the moment of the call.
        std::vector<RecordingRPCManager::Call> out;
        for (const auto& c : rpc->calls)
            if (c.operation == "requestKanzalooPin") out.push_back(c);
        return out;
    };
    // Without a bundle of the phone there is nothing to ask.
    fire(std::make_shared<PaymentEvent>(Text(PaymentEvent::PIN_REQUESTED), nullptr, nullptr, true));
    EXPECT_TRUE(pinCalls().empty());
    fire(std::make_shared<PaymentEvent>(Text(PaymentEvent::PIN_REQUESTED), nullptr, pinBundle, true));
    auto calls = pinCalls();
    // Stops the test before calls[0] is read, should the request be missing.
    ASSERT_EQ(calls.size(), 1u);
    // The server is sent the bundle's id, 5, not the bundle itself.
    EXPECT_TRUE(strictEquals(calls[0].args.at(0), Value(5)));
    // The answer and a fault reach a page that does not exist yet without harm.
    calls[0].responder->result(Value(Text("5511")));
    // The same responder gets both outcomes in turn. Nothing is checked afterwards: the test
    // passes if neither call fails without a page to receive it.
    calls[0].responder->fault(Value(Text("no PIN")));
}

TEST_F(BillingMediatorTest, ThePartnerPagesCloseCallbackActsOnlyWhileTheWindowShows) {
    // The allowed domain and the profile's affiliate are set before start(), because the callback
    // is expected as soon as the context is registered. The affiliate sorvat brings the callback,
    // while the client edition peltoris makes showBillingScreen() open the window.
    Mapping::getInstance().allowedDomains = {"www.kalvo.test"};
    profile->setAffiliate(Text("sorvat"));
    edition("peltoris", "DE");
    start();
    ASSERT_TRUE(page->hasCallback(BillingMediator::CLOSE_PAYMENT));
    EXPECT_TRUE(Security::instance().allowed("https://www.kalvo.test/kalvo-web/client.htm"));
    // The same host over http is refused, so the scheme counts as well as the domain.
    EXPECT_FALSE(Security::instance().allowed("http://www.kalvo.test/kalvo-web/client.htm"));

    Counted charged, closed;
    // Fired with the window hidden, this must do nothing. The same call three lines further on
    // closes the window and runs the close callback once.
    page->fire(BillingMediator::CLOSE_PAYMENT);
    mediator->showBillingScreen(charged.fn, closed.fn);
    page->fire(BillingMediator::CLOSE_PAYMENT);
    EXPECT_FALSE(mediator->windowShown());
    EXPECT_EQ(std::vector<int>({charged.calls, closed.calls}), std::vector<int>({0, 1}));

    // Removing the mediator must also take its callback off the page, or the page could still call
    // into a mediator that is no longer registered.
    Contexts::available(contexts::Billing)->facade()->removeMediator(Text(BillingMediator::NAME));
    EXPECT_FALSE(page->hasCallback(BillingMediator::CLOSE_PAYMENT));
}

TEST_F(BillingMediatorTest, OtherEditionsOfferThePageNoCallbackAndAnInstalledStoreIsStarted) {
    profile->setAffiliate(Text("kalvo_de"));
    auto store = std::make_shared<RecordingStore>();
    // Installed before start(), because the store is expected to be running once the context is
    // registered.
    MobileBillingProvider::install(store);
    start();
    EXPECT_FALSE(page->hasCallback(BillingMediator::CLOSE_PAYMENT));
    EXPECT_TRUE(store->started);
}

TEST_F(BillingMediatorTest, TheAdIsHiddenBetweenTheSnapshotsEventsAndThePreloaderFollowsItsCalls) {
    start();
    auto window = mediator->window();
    // Copied into a string, so the later state changes cannot alter the value to compare with.
    const std::string before(window->currentState().view());
    auto billing = Contexts::available(contexts::Billing);
    // These events go through the billing context, not through the window as in fire().
    billing->dispatchEvent(std::make_shared<platform::Event>(Text(BillingMediator::HIDE_VIDEO_CONTENT)));
    EXPECT_EQ(std::string(window->currentState().view()), BillingMediator::HIDE_AD_STATE);
    billing->dispatchEvent(std::make_shared<platform::Event>(Text(BillingMediator::SHOW_VIDEO_CONTENT)));
    // Showing the video content restores the state the window had before, not a fixed one.
    EXPECT_EQ(std::string(window->currentState().view()), before);

    billing->as<IBilling>().showPreloaderWithText(Text("Loading bundles"));
    EXPECT_EQ(window->loadingText(), Text("Loading bundles"));
    billing->as<IBilling>().hidePreloaderWithText();
    // Hiding leaves a null text, which is checked as null and not as an empty text.
    EXPECT_TRUE(window->loadingText().isNull());
}

}  // namespace
}  // namespace kalvo::billing::testing
