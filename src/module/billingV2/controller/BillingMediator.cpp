/*
 * Routes a coin purchase either into a modal payment window or out to the operator's payment wall,
 * and runs the window from opening to closing. initialize builds the window, subscribes to its
 * events and connects the model and controller found on the facade. After that, choices made in
 * the window come in as events and go on to the controller, while PIN requests go to the server
 * and their replies back to the page. Both ways of closing, charged or not, meet in
 * closeBillingScreen, which resets the selection and runs at most one of the two stored callbacks.
 */
#include "module/billingV2/controller/BillingMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/FirebaseBridge.h"
#include "core/external/FirebaseWebDimensions.h"
#include "core/external/HostingPage.h"
#include "core/features/FeatureHost.h"
#include "core/http/IHttpHost.h"
#include "core/mapping/Mapping.h"
#include "domain/Shared.gen.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/billingV2/controller/BillingController.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/view/BillingWindow.h"
#include "platform/host/Security.h"
#include "platform/log/Log.h"
#include "platform/ui/controls/Alert.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::billing {

namespace {

bool empty(const Text& text) {
    return text.isNull() || text.empty();
}

// Null both when no user context is available and when nobody is signed on; callers treat the two
// alike.
std::shared_ptr<IUserData> signedOnUser() {
    auto users = Contexts::available(contexts::User);
    return users ? users->as<IUserHost>().authUser() : nullptr;
}

// The payment country: the current country, else the registered one, else "US".
Text paymentCountry() {
    // The profile manager settles the country itself, so the "US" below serves only when that
    // context is not available.
    if (auto profiles = Contexts::available(contexts::ProfileManager))
        return profiles->as<IProfileHost>().getPaymentCountryVal();
    return Text("US");
}

// Gives a default Text when there is no resource manager, which is why usesWindow tests isNull
// before it takes a view.
Text clientEdition() {
    auto resources = Contexts::available(contexts::ResourceManager);
    return resources ? resources->as<IKalvoResourceManager>().affiliate() : Text();
}

}  // namespace

BillingMediator::BillingMediator() = default;
BillingMediator::~BillingMediator() = default;

std::shared_ptr<IUserData> BillingMediator::authUser() const {
    return signedOnUser();
}

Text BillingMediator::affiliate() const {
    return clientEdition();
}

// The first match decides, and an edition without a rule goes to the wall. Edition "fenlo" with
// payment country "TR" gets the window, but with "DE" it returns false; the country is looked up
// only for the two editions that depend on it.
bool BillingMediator::usesWindow() {
    if (features::on(features::mobile)) return true;
    if (auto facebook = Contexts::available(contexts::FacebookController))
        if (facebook->as<IFacebookController>().isFacebookCanvas()) return true;
    // Kept in a named local because tag is only a view and must not outlive the text it was taken
    // from.
    const Text edition = clientEdition();
    const std::string_view tag = edition.isNull() ? std::string_view() : edition.view();
    if (tag == "peltoris" || tag == "jasp") return true;
    if (tag == "fenlo") return paymentCountry().view() == "TR";
    if (tag == "tamsel") return paymentCountry().view() == "GR";
    return false;
}

void BillingMediator::initialize() {
    // The store provider is a shared instance that may already have been set up elsewhere, hence
    // the initialized() test.
    if (auto store = MobileBillingProvider::instance(); store && !store->initialized()) store->init();
    window_ = std::make_shared<BillingWindow>();
    // The mediator owns the window, so the window gets only a weak reference back; a strong one
    // would keep both alive forever.
    window_->setHost(weakSelf<BillingMediator>());
    viewComponent_ = Value(std::static_pointer_cast<Object>(window_));
    // Each subscription goes into listening_, so that dispose can drop them all at once.
    listening_.push_back(window_->addEventListener(Text(PaymentEvent::PAYMENT_PROVIDER_SELECTED),
                                                   weakly(&BillingMediator::onProviderSelected)));
    listening_.push_back(
        window_->addEventListener(Text(PaymentEvent::DO_PAYMENT), weakly(&BillingMediator::onDoPayment)));
    listening_.push_back(
        window_->addEventListener(Text(PaymentEvent::PIN_REQUESTED), weakly(&BillingMediator::onPinRequested)));
    listening_.push_back(
        window_->addEventListener(Text(platform::CloseEvent::CLOSE), weakly(&BillingMediator::onWindowClose)));
    // The handler dereferences modelController_ without a test of its own and relies on the guard
    // lambda, which offers the controller as the condition. The same holds for "back" below.
    listening_.push_back(window_->addEventListener(
        Text("agb"), platform::weaklyGuarded(
                         weakSelf<BillingMediator>(), [](BillingMediator& s) { return s.modelController_; },
                         [](BillingMediator* self, platform::Event&) { self->modelController_->openAGB(); })));
    listening_.push_back(window_->addEventListener(
        Text("back"), platform::weaklyGuarded(
                          weakSelf<BillingMediator>(), [](BillingMediator& s) { return s.modelController_; },
                          [](BillingMediator* self, platform::Event&) { self->modelController_->openBack(); })));
    if (auto context = facade()) {
        listening_.push_back(
            context->addEventListener(Text(HIDE_VIDEO_CONTENT), weakly(&BillingMediator::hideVideoContent)));
        listening_.push_back(
            context->addEventListener(Text(SHOW_VIDEO_CONTENT), weakly(&BillingMediator::showVideoContent)));
    }
    offerPageCallback();
    // The members the declaration put in before this one: the model first, so the window has it
    // before the controller builds the method list.
    if (auto context = facade()) {
        // Either lookup may give null, from a missing member or one of another type; the matching
        // step is then skipped, and the setters can supply the member later.
        auto proxy = std::dynamic_pointer_cast<BillingProxy>(context->retrieveProxy(Text(BillingProxy::NAME)));
        if (proxy) setBillingProxy(proxy);
        auto controller =
            std::dynamic_pointer_cast<BillingController>(context->retrieveMediator(Text(BillingController::NAME)));
        if (controller) {
            // Has to come before setModelController, which starts initializeModel at once. A proxy
            // the controller already has is kept.
            if (!controller->billingProxy) controller->billingProxy = billingProxy_;
            setModelController(controller);
        }
    }
}

// Partner editions whose page closes the payment itself: the page on the operator's hosts may
// call "closePayment". Only over https (plain http only where the settings allow insecure
// grants), and the call acts only while the window shows.
void BillingMediator::offerPageCallback() {
    auto page = HostingPage::current();
    if (!page) return;
    auto user = signedOnUser();
    // This is the signed-on user's affiliate, not the client edition that usesWindow looks at.
    const Text edition = user ? user->affiliate() : Text();
    if (empty(edition) || (edition.view() != "sorvat" && edition.view() != "peltoris")) return;
    auto& security = Security::instance();
    // Each address is scheme, host and CLIENT_PAGE joined as they are. CLIENT_PAGE starts with a
    // slash, so the entries must be bare hosts without scheme or trailing slash.
    for (const auto& host : Mapping::getInstance().allowedDomains) {
        security.allowDomain("https://" + host + std::string(CLIENT_PAGE));
        if (security.insecureGrantsEnabled) security.allowDomain("http://" + host + std::string(CLIENT_PAGE));
    }
    closePayment_ = page->addCallback(
        Text(CLOSE_PAYMENT), platform::weaklyGuarded(
                                 weakSelf<BillingMediator>(), [](BillingMediator& s) { return s.windowShown(); },
                                 [](BillingMediator* self, Args) {
                                     // A close from the page counts as not charged: onClose runs,
                                     // never onCharge.
                                     self->closeBillingScreen(nullptr, false);
                                     return Value();
                                 }));
}

// Pending callbacks are dropped without being called. window_ stays, so methods that use it
// unchecked still have an object.
void BillingMediator::dispose() {
    listening_.clear();
    closePayment_.reset();
    onCharge_.reset();
    onClose_.reset();
    modelController_.reset();
    billingProxy_.reset();
}

void BillingMediator::setModelController(std::shared_ptr<BillingController> controller) {
    modelController_ = std::move(controller);
    if (modelController_) modelController_->initializeModel();
}

// The early return keeps the window from being handed the same model twice. Before initialize
// there is no window yet, and the proxy is only stored.
void BillingMediator::setBillingProxy(std::shared_ptr<BillingProxy> proxy) {
    if (proxy == billingProxy_) return;
    billingProxy_ = std::move(proxy);
    if (window_) window_->setProxy(billingProxy_);
}

// On screen means having a parent: the window object exists from initialize on, shown or not.
bool BillingMediator::windowShown() const {
    return window_ && window_->parent() != nullptr;
}

void BillingMediator::showBillingScreen(std::shared_ptr<Function> onCharge, std::shared_ptr<Function> onClose) {
    if (!usesWindow()) {
        openPaymentWall();
        return;
    }
    // Stored before the windowShown test, so a call made while the window is open replaces the
    // callbacks and leaves the window itself alone.
    onCharge_ = std::move(onCharge);
    onClose_ = std::move(onClose);
    if (windowShown()) return;
    window_->addListeners();
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(window_);
}

// The operator's payment wall: in the page, else the desktop web view, else a new browser
// window. No callback is kept: the wall's outcome reaches the client only as the server's top-up.
void BillingMediator::openPaymentWall() {
    auto user = signedOnUser();
    auto links = user ? user->commonLinkInfo() : nullptr;
    const Text wall = links ? links->paymentWallUrl() : Text();
    auto page = HostingPage::current();
    // The address check is told whether a page hosts the client, since that decides how the
    // address will be opened below.
    if (empty(wall) || !PaymentProvider::isOpenableAddress(wall.view(), page != nullptr)) {
        log().warn("no payment wall to open");
        return;
    }
    if (page) {
        const Value args[] = {Value(wall)};
        HostingPage::callQuietly(ORDER_COINS, args);
    } else if (auto bridge = FirebaseBridge::instance()) {
        bridge->openPayment(wall, FixedFirebaseWebDimensions::PAYMENT());
    } else if (auto context = facade(); context && context->httpHost()) {
        context->httpHost()->openLink(wall.view(), "_blank");
    }
}

// Opens the window without asking usesWindow and stores no callbacks of its own. If no method
// matches, the selection stays as it was.
void BillingMediator::openPaymentMethod(Text paymentMethod) {
    if (!windowShown())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(window_);
    if (!billingProxy_) return;
    // Matched against the user's own methods only: a link names no address.
    for (const auto& item : billingProxy_->paymentMethodList()->items())
        if (auto provider = item.as<PaymentProvider>(); provider && provider->paymentMethod() == paymentMethod)
            selectProvider(provider);
}

// The one path by which this class changes the selection. It goes through the controller, which is
// also told whether the provider has bundles; a null provider or missing controller makes it a
// no-op.
void BillingMediator::selectProvider(const std::shared_ptr<PaymentProvider>& provider) {
    if (modelController_ && provider) modelController_->setProvider(provider, provider->hasBundles());
}

void BillingMediator::selectFirstProvider() {
    if (billingProxy_) selectProvider(billingProxy_->firstProvider());
}

void BillingMediator::closeBillingScreen(std::shared_ptr<platform::CloseEvent>, bool topUp) {
    // Read before the dialog is removed, because afterwards the window would count as hidden and
    // no callback would run.
    const bool wasShown = windowShown();
    // Stays set while the selection is reset and the dialog removed, so that a payment event
    // raised in that stretch is ignored by onDoPayment.
    closing_ = true;
    selectFirstProvider();
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(window_);
    // The callbacks of this opening, taken before either runs: a callback may open the window again.
    auto onCharge = std::move(onCharge_);
    auto onClose = std::move(onClose_);
    onCharge_.reset();
    onClose_.reset();
    closing_ = false;
    // Closing a hidden window still resets the selection and drops the callbacks, but runs
    // neither.
    if (!wasShown) return;
    // One outcome, one callback: after a top-up without an onCharge, onClose is not called in its
    // place.
    if (topUp) {
        if (onCharge) onCharge->call({});
    } else if (onClose) {
        onClose->call({});
    }
}

void BillingMediator::topUp() {
    // With the window hidden, for instance after a purchase on the wall, a top-up changes nothing
    // here.
    if (windowShown()) closeBillingScreen(nullptr, true);
}

// This and the next two methods use window_ without a test, so initialize must have run first.
void BillingMediator::showPreloaderWithText(Text text) {
    window_->setLoadingText(std::move(text));
}

void BillingMediator::hidePreloaderWithText() {
    window_->setLoadingText(Text());
}

void BillingMediator::addLog(Text text) {
    window_->addLog(std::move(text));
}

void BillingMediator::onProviderSelected(platform::Event& event) {
    if (auto* payment = dynamic_cast<PaymentEvent*>(&event)) selectProvider(payment->paymentProvider());
}

void BillingMediator::onDoPayment(platform::Event& event) {
    // A close resets the selection, which may announce a direct-link method: no payment then.
    if (closing_ || !modelController_) return;
    if (auto* payment = dynamic_cast<PaymentEvent*>(&event))
        modelController_->doPayment(payment->paymentProvider(), payment->coinsBundle());
}

void BillingMediator::onPinRequested(platform::Event& event) {
    auto* request = dynamic_cast<PaymentEvent*>(&event);
    // Null for an event of another type as well as for a bundle that is not paid by phone; no
    // request is sent in either case.
    auto bundle = request ? std::dynamic_pointer_cast<CoinsBundlePayByCall>(request->coinsBundle()) : nullptr;
    if (!bundle) return;
    auto service = remote<PaymentService>();
    if (!service) return;
    // The bundle travels with the responder, so the reply reaches pinAnswered with the bundle it
    // was asked for, even if another has been chosen meanwhile.
    service->requestKanzalooPin(responder(&BillingMediator::pinAnswered, &BillingMediator::pinFaulted, bundle),
                                Value(bundle->id()));
}

// The pay-by-phone page may not exist when the reply comes in; the reply is then dropped.
void BillingMediator::pinAnswered(const std::shared_ptr<CoinsBundlePayByCall>& bundle, const Value& reply) {
    if (window_ && window_->payPerCallView()) window_->payPerCallView()->pinArrived(bundle, reply);
}

void BillingMediator::pinFaulted(const Value& info) {
    if (window_ && window_->payPerCallView()) window_->payPerCallView()->pinFailed(info);
}

void BillingMediator::onWindowClose(platform::Event& event) {
    // A hidden window has nothing to close (a web view closed for another dialog reports too).
    if (!windowShown()) return;
    auto close = std::dynamic_pointer_cast<platform::CloseEvent>(event.shared_from_this());
    closeBillingScreen(close, false);
}

void BillingMediator::hideVideoContent() {
    // Without this test a second hide would save "hideAd" as the state to return to, and
    // showVideoContent could no longer bring back the real one.
    if (adHidden_) return;
    stateBeforeHideAd_ = window_->currentState();
    adHidden_ = true;
    window_->setCurrentState(Text(HIDE_AD_STATE));
}

void BillingMediator::showVideoContent() {
    // A show without an earlier hide has no saved state to restore.
    if (!adHidden_) return;
    adHidden_ = false;
    window_->setCurrentState(stateBeforeHideAd_);
}

}  // namespace kalvo::billing
