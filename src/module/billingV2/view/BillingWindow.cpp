/*
 * Builds the payment window and keeps its visible page in step with the billing model's selected
 * method. A new provider or a new showing leads to applySelectedProvider, which maps the method to
 * a view state. Entering a state runs stateEntered, and showPages then makes that state's page if
 * needed and hides the others. feedPages hands the model's provider and bundles to the pages that
 * exist, so it runs again when a page that shows them is made. The model may arrive before the
 * children do, so the parts are tested for null and createChildren ends with a feed of its own.
 */
#include "module/billingV2/view/BillingWindow.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/external/FirebaseBridge.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/view/BillingTexts.h"
#include "module/billingV2/view/IBillingViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/State.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::billing {

namespace {

constexpr double TABS_WIDTH = BillingToggleButtonBar::TAB_WIDTH;
// Left edge of the content area: the tab bar's width plus a gap of 8. Positions inside
// contentCanvas_ count from here, so a window x is the canvas x plus CONTENT_X.
constexpr double CONTENT_X = TABS_WIDTH + 8;

// The methods whose provider page opens as soon as they are chosen.
constexpr std::array<std::string_view, 8> kDirectLinkMethods = {
    PaymentMethods::FACEBOOK_OFFERS, PaymentMethods::SPONSOR_PAY_FREE_COINS,
    PaymentMethods::PAYMENT_WALL,    PaymentMethods::SOCIAL_NETWORK_OFFERS,
    PaymentMethods::UKASH,           PaymentMethods::PEANUT_LABS,
    PaymentMethods::PELTORIS,        PaymentMethods::SORVAT};

// Compares by text, not by pointer. A method missing from the list gives false and, unless
// applySelectedProvider matched it earlier, ends on the standard page.
bool isDirectLink(std::string_view method) {
    return std::find(kDirectLinkMethods.begin(), kDirectLinkMethods.end(), method) != kDirectLinkMethods.end();
}

// Users who never paid see the first-session advert.
bool payingUser(const std::weak_ptr<const IBillingViewHost>& from) {
    // An expired host, a missing user and a missing profile all count as not paying, so the
    // function needs no host to give an answer.
    auto host = from.lock();
    if (auto user = host ? host->authUser() : nullptr)
        if (auto profile = user->profile()) return profile->payingUser();
    return false;
}

}  // namespace

// The standard page is made here and not in createChildren, because feedPages, tabChosen and
// applySelectedProvider use teaserView_ without a null test and can run before the children exist.
BillingWindow::BillingWindow() : teaserView_(std::make_shared<StandardView>()) {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    // Every part is placed inside the window: it never scrolls.
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    teaserView_->setName(Text("teaserView"));
    // The states carry only a name and no overrides: the change of page is done by showPages. The
    // standard page has no entry, as it belongs to the null state.
    for (const char* state :
         {STATE_SMS, STATE_MOBILE, STATE_DEBUG, STATE_PAY_PER_CALL, STATE_DIRECT_PAY_PER_LINK, STATE_HIDE_AD})
        addState(platform::State{Text(state), Text(), {}});
}

BillingWindow::~BillingWindow() = default;

void BillingWindow::createChildren() {
    platform::Canvas::createChildren();
    // bar_ doubles as the mark that the children were made; a second call would otherwise add
    // every part and listener again.
    if (bar_) return;
    listeners_.push_back(
        addEventListener(Text(StateChangeEvent::CURRENT_STATE_CHANGE), weakly(this, &BillingWindow::stateEntered)));

    bar_ = std::make_shared<BillingToggleButtonBar>();
    bar_->setName(Text("teaserToggleButtonBar"));
    bar_->move(0, 40);
    // The listener goes on before the tabs are filled and marked, so that a selection the bar
    // reports during that work also reaches tabChosen.
    listeners_.push_back(
        bar_->addEventListener(Text(PaymentEvent::PAYMENT_PROVIDER_SELECTED), weakly(this, &BillingWindow::tabChosen)));
    if (proxy_) bar_->setAvailableTabs(proxy_->paymentMethodList());
    // A method opened before the tabs exist stays the selected one at their first fill.
    if (proxy_ && proxy_->selectedProvider())
        bar_->markPaymentMethodActive(proxy_->selectedProvider()->paymentMethod());
    addChild(bar_);

    contentCanvas_ = std::make_shared<platform::Canvas>();
    contentCanvas_->setName(Text("contentCanvas"));
    contentCanvas_->move(CONTENT_X, 0);
    contentCanvas_->setWidth(WIDTH - CONTENT_X);
    contentCanvas_->setHeight(HEIGHT);
    contentCanvas_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    contentCanvas_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    addChild(contentCanvas_);

    headline_ = std::make_shared<platform::Label>();
    headline_->setName(Text("paymentProviderHeadline"));
    headline_->setSelectable(false);
    headline_->move(0, 8);
    contentCanvas_->addChild(headline_);

    adComp_ = std::make_shared<AdvertisementComponent>();
    adComp_->setName(Text("adComp"));
    adComp_->setWidth(240);
    adComp_->setHeight(90);
    adComp_->setRefreshInterval(10);
    // In window coordinates the advert ends at 760 - 36 = 724, which leaves 8 before the close
    // button at 732. It ends at y 8 + 90 = 98, above the pages that start at 110.
    adComp_->move(WIDTH - CONTENT_X - 240 - 36, 8);
    // The choice is made once, while the children are created, so the host has to be set before
    // that for a paying user to be recognised.
    adComp_->setToolboxUrl(payingUser(host_) ? Text("%{ads.billingDialogAd}")
                                             : Text("%{ads.billingDialogAd1StSession}"));
    contentCanvas_->addChild(adComp_);

    teaserView_->move(0, 110);
    contentCanvas_->addChild(teaserView_);

    lockIcon_ = std::make_shared<LazyQueuedImage>();
    lockIcon_->setName(Text("lockIcon"));
    lockIcon_->move(0, HEIGHT - 28);
    contentCanvas_->addChild(lockIcon_);
    securePaymentText_ = std::make_shared<TextWithPseudoSelectorsInHTML>();
    securePaymentText_->setName(Text("securePaymentText"));
    securePaymentText_->setHtmlText(texts::billing::securePayment());
    securePaymentText_->setWidth(WIDTH - CONTENT_X - 24);
    securePaymentText_->move(20, HEIGHT - 28);
    // A link's text is the event the window control hears ("agb", "back").
    listeners_.push_back(securePaymentText_->addEventListener(
        Text(platform::TextEvent::LINK), platform::weakly(platform::weakOf(this), [](BillingWindow* window, Event& e) {
            // The link text becomes the event's type as it stands, so a null or empty one is
            // dropped instead of firing an event without a name.
            auto* link = dynamic_cast<platform::TextEvent*>(&e);
            if (link && !link->text.isNull() && !link->text.empty())
                window->dispatchEvent(std::make_shared<Event>(link->text));
        })));
    contentCanvas_->addChild(securePaymentText_);

    preloader_ = std::make_shared<CenteredPreloaderWithText>();
    preloader_->setName(Text("preloader"));
    preloader_->setWidth(WIDTH - CONTENT_X);
    preloader_->setHeight(HEIGHT);
    preloader_->setVisible(false);
    // Added last, so it lies over everything placed in the content area before it. Pages made
    // later are inserted lower down and do not cover it.
    contentCanvas_->addChild(preloader_);

    closeButton_ = std::make_shared<uikit::CloseButton>();
    closeButton_->setName(Text("closeButton"));
    closeButton_->move(WIDTH - 28, 4);
    listeners_.push_back(
        closeButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &BillingWindow::requestClose)));
    // A child of the window itself, added after the content area, so it stays above the preloader
    // and the window can be closed during loading.
    addChild(closeButton_);

    removedFromStage_ = addEventListener(Text(Event::REMOVED_FROM_STAGE),
                                         platform::weakly(platform::weakOf(this), [](BillingWindow* window, Event& e) {
                                             // A hidden window never closes on a web view's report: only a shown one
                                             // listens.
                                             if (e.target() == window) window->bridgeListener_.reset();
                                         }));
    // A model set before the children existed could not fill the headline; this feed does it now.
    feedPages();
    showPages();
}

void BillingWindow::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // The dialog's panel, behind every part.
    auto& g = graphics();
    // The drawing is kept between updates, so without the clear each resize would leave the former
    // frame under the new one.
    g.clear();
    g.lineStyle(1, FRAME_COLOR);
    g.beginFill(BACKGROUND_COLOR);
    // The half-pixel inset centres the 1-pixel line on whole pixels: at 760 by 520 the outline
    // runs from 0.5 to 759.5 and from 0.5 to 519.5, fully inside the window.
    g.drawRect(0.5, 0.5, w - 1, h - 1);
    g.endFill();
    // Replaces the fixed position from createChildren with one based on the real sizes, 4 from the
    // right edge. A button 24 wide in a window of 760 lands at 732, the same place.
    if (closeButton_) closeButton_->move(w - closeButton_->width() - 4, 4);
}

// --- the model

void BillingWindow::setProxy(std::shared_ptr<BillingProxy> proxy) {
    if (proxy == proxy_) return;
    // All three subscriptions belong to the former model or its provider. They end before the
    // swap, so a late event from either cannot feed the pages.
    proxySelected_.reset();
    proxyBundles_.reset();
    providerFlags_.reset();
    // The former model is held until the end of the method because the property change event
    // reports it as the old value.
    auto old = std::move(proxy_);
    proxy_ = std::move(proxy);
    // Without a model the bar receives a null list. Before createChildren there is no bar, and
    // that method fills the tabs itself.
    if (bar_) bar_->setAvailableTabs(proxy_ ? proxy_->paymentMethodList() : nullptr);
    if (proxy_) {
        providerChanged();
        bundlesChanged();
        if (proxy_->selectedProvider()) applySelectedProvider();
        // The current selection and bundles were read just above, so these two subscriptions only
        // have to bring later changes.
        proxySelected_ =
            proxy_->addEventListener(Text(BillingProxy::SELECTED_PROVIDER_CHANGED),
                                     weakly(this, &BillingWindow::providerChanged), platform::weakOf(this));
        proxyBundles_ = proxy_->addEventListener(Text(BillingProxy::COINS_BUNDLE_CHANGED),
                                                 weakly(this, &BillingWindow::bundlesChanged), platform::weakOf(this));
    }
    dispatchPropertyChange(Text("proxy"), Value(old), Value(proxy_));
}

void BillingWindow::providerChanged() {
    // Only the selected provider is watched. The former one's subscription goes first, also when
    // nothing is selected now.
    providerFlags_.reset();
    auto provider = proxy_ ? proxy_->selectedProvider() : nullptr;
    // The store's failure is a flag of the provider that may turn on after it was selected.
    if (provider)
        providerFlags_ =
            provider->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                       platform::weakly(platform::weakOf(this),
                                                        [](BillingWindow* window, Event& e) {
                                                            auto* change = dynamic_cast<PropertyChangeEvent*>(&e);
                                                            // Other properties of the provider are ignored here;
                                                            // the loading error is the one feedPages has to pass
                                                            // on to the mobile page.
                                                            if (change && change->property() == "hasLoadingError")
                                                                window->feedPages();
                                                        }),
                                       platform::weakOf(this));
    // The pages get the new provider and bundles before the state switches, so a page that already
    // exists is not shown with the previous method's data.
    feedPages();
    if (provider) applySelectedProvider();
}

void BillingWindow::bundlesChanged() {
    feedPages();
}

// The pages show the model's selected method and its bundles.
void BillingWindow::feedPages() {
    // Reads everything from the model anew and keeps no copy, so it may be called at any time and
    // in any number. Without a model both values are null, and the pages are given null.
    auto provider = proxy_ ? proxy_->selectedProvider() : nullptr;
    auto bundles = proxy_ ? proxy_->coinBundlesForChoosenMethod() : nullptr;
    teaserView_->setPaymentProvider(provider);
    // A collection the page already holds is not set again, so a feed caused by something else,
    // such as the loading error, leaves its bundles alone.
    if (bundles != teaserView_->bundleCollection()) teaserView_->setBundleCollection(bundles);
    if (mobileView_) {
        if (bundles != mobileView_->bundleCollectionMobile()) mobileView_->setBundleCollectionMobile(bundles);
        // No provider counts as no error.
        mobileView_->setHasLoadingError(provider && provider->hasLoadingError());
    }
    if (directView_) directView_->setPaymentProvider(provider);
    // Another method's bundles hold no country, so the hidden page shows none.
    if (smsView_) smsView_->setBundleCollectionSMS(bundles);
    if (payPerCallView_) payPerCallView_->setBundleCollectionPayPerCall(bundles);
    // The title's key is built from the method's own name, so a new payment method needs a
    // "billingTitle_" entry in the toolbar texts. Without a provider the headline is emptied.
    if (headline_)
        headline_->setText(
            provider ? findText(texts::toolbar::BUNDLE, "billingTitle_" + std::string(provider->paymentMethod().view()))
                     : Text(""));
}

// --- applying the selected method

void BillingWindow::applySelectedProvider() {
    // The one place where a method becomes a view state. It may run repeatedly for the same
    // method: on a change of provider and again at each showing prepared by addListeners.
    auto provider = proxy_ ? proxy_->selectedProvider() : nullptr;
    if (!provider) return;
    // The tabs always show the model's current list.
    if (bar_) bar_->setAvailableTabs(proxy_->paymentMethodList());
    // m is only a view into this text, so the local copy has to live as long as the comparisons
    // below use it.
    const Text method = provider->paymentMethod();
    const std::string_view m = method.view();
    if (m == PaymentMethods::SMS) {
        setCurrentState(Text(STATE_SMS));
        // Comes after the state change, since entering the state for the first time is what makes
        // the page. The null test covers a window whose content area does not exist yet.
        if (smsView_) smsView_->resetState();
    } else if (m == PaymentMethods::MOBILE_GOOGLE || m == PaymentMethods::MOBILE_IOS) {
        setCurrentState(Text(STATE_MOBILE));
    } else if (m == PaymentMethods::MOBILE_DEBUG) {
        setCurrentState(Text(STATE_DEBUG));
    } else if (m == PaymentMethods::PAY_PER_CALL) {
        setCurrentState(Text(STATE_PAY_PER_CALL));
        if (payPerCallView_) payPerCallView_->reevaluateState();
    } else if (isDirectLink(m)) {
        // Entering the state makes the page the first time, so it opens the provider page at once.
        setCurrentState(Text(STATE_DIRECT_PAY_PER_LINK));
        if (directView_) {
            directView_->setPaymentProvider(provider);
            directView_->openProviderPage();
        }
        listenToPaymentClosed();
    } else {
        // The branch for every method not named above. The reopen state is removed before the
        // standard page comes up, and the null state selects that page.
        teaserView_->removeReopenState();
        setCurrentState(Text());
    }
    // Marked last, after the list was refreshed above, so the method is looked up among the
    // current tabs.
    if (bar_) bar_->markPaymentMethodActive(method);
}

void BillingWindow::listenToPaymentClosed() {
    auto bridge = FirebaseBridge::instance();
    // Only a window on the screen listens, so the report of another web view never closes a
    // hidden one.
    if (!bridge || !stage() || bridgeListener_.active()) return;
    // An active subscription is kept, so selecting several direct-link methods in turn still gives
    // one "close" per report. It ends in requestClose or when the window leaves the stage.
    bridgeListener_ = bridge->addEventListener(Text(FirebaseBridge::PAYMENT_CLOSED),
                                               weakly(this, &BillingWindow::requestClose), platform::weakOf(this));
}

// Does not switch the page itself: it clears what the standard and SMS pages remember and passes
// the choice on. The page changes once the model reports a new selected provider.
void BillingWindow::tabChosen(Event& e) {
    teaserView_->removeReopenState();
    if (smsView_) smsView_->resetState();
    // A clone is sent because the event received is still being dispatched by the bar.
    dispatchEvent(e.clone());
}

void BillingWindow::addListeners() {
    // Drops a wait left from an earlier call, so that one showing applies the method once.
    showing_.reset();
    // A window first shown for a method opened directly completed its creation without this.
    if (creationCompleted()) created_ = true;
    if (created_) {
        // The method is applied again at each showing even if the model did not change: leaving
        // the stage ended the payment-closed subscription, and a new pass through
        // applySelectedProvider is what can restore it.
        showing_ = addEventListener(Text(Event::ADDED_TO_STAGE),
                                    platform::weakly(platform::weakOf(this), [](BillingWindow* window, Event& e) {
                                        if (e.target() != window) return;
                                        window->showing_.reset();
                                        window->callLater(weakly(window, &BillingWindow::applySelectedProvider));
                                    }));
        return;
    }
    showing_ = addEventListener(Text("creationComplete"),
                                platform::weakly(platform::weakOf(this), [](BillingWindow* window, Event& e) {
                                    if (e.target() != window) return;
                                    // Ends the wait from inside its own handler, which makes it
                                    // one-shot; the next showing needs another addListeners call.
                                    window->showing_.reset();
                                    window->created_ = true;
                                    window->applySelectedProvider();
                                }));
}

void BillingWindow::requestClose() {
    // Ends before "close" is sent, so a payment-closed report arriving while the window is being
    // closed does not send a second one. The window does not remove itself; that is left to
    // whoever hears the event.
    bridgeListener_.reset();
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

void BillingWindow::setLoadingText(const Text& text) {
    // Null and empty are told apart on purpose: null hides the preloader, while an empty text
    // shows it without words. A change from one to the other therefore has to go through.
    if (text == loadingText_ && text.isNull() == loadingText_.isNull()) return;
    const Text old = loadingText_;
    loadingText_ = text;
    invalidateProperties();
    dispatchPropertyChange(Text("loadingText"), Value(old), Value(loadingText_));
}

// --- the debug log

void BillingWindow::addLog(const Text& line) {
    if (debugView_) {
        debugView_->addLog(line);
        return;
    }
    // The backlog has no upper limit and empties only in commitProperties, once the debug page
    // exists.
    backlog_.push_back(line);
    invalidateProperties();
}

void BillingWindow::commitProperties() {
    platform::Canvas::commitProperties();
    // Hands the lines over oldest first and removes each one, so none is logged twice. Without a
    // debug page the loop does not start and the lines stay.
    while (debugView_ && !backlog_.empty()) {
        debugView_->addLog(backlog_.front());
        backlog_.pop_front();
    }
    if (preloader_) {
        // The preloader's visibility is derived from the text alone, so a text set before the
        // children existed takes effect at the first commit after they are made.
        preloader_->setVisible(!loadingText_.isNull());
        preloader_->setPreloadingText(loadingText_.isNull() ? Text("") : loadingText_);
    }
}

// --- the pages

void BillingWindow::stateEntered() {
    // "hideAd" is not remembered as a page. Going from "sms" to "hideAd" leaves pageState_ at
    // "sms", so the SMS page stays up while only the advert goes.
    if (currentState() != STATE_HIDE_AD) pageState_ = currentState();
    showPages();
    // A backlog goes to the debug page as soon as its state made it.
    invalidateProperties();
}

// A page of the content area, sized to it, just above the standard page.
void BillingWindow::placePage(const std::shared_ptr<platform::UIComponent>& page, const char* name) {
    page->setName(Text(name));
    page->move(0, 110);
    page->setWidth(WIDTH - CONTENT_X);
    // The page covers y 110 to 480 (520 - 150 = 370 high), which leaves 12 before the
    // secure-payment line at 492.
    page->setHeight(HEIGHT - 150);
    // Inserting next to the standard page, not at the end, keeps the secure-payment line and the
    // preloader above the new page.
    contentCanvas_->addChildAt(page, contentCanvas_->getChildIndex(teaserView_) + 1);
}

void BillingWindow::showPages() {
    // Before createChildren there is nowhere to put a page; that method calls this one again when
    // the content area is ready.
    if (!contentCanvas_) return;
    const std::string_view state = pageState_.isNull() ? std::string_view() : pageState_.view();
    if (state == STATE_MOBILE && !mobileView_) {
        mobileView_ = std::make_shared<MobileView>();
        // The page receives the host as it is at this moment; a later setHost on the window does
        // not reach a page already made.
        mobileView_->setHost(host_);
        mobileView_->setName(Text("mobileView"));
        mobileView_->move(0, 110);
        contentCanvas_->addChildAt(mobileView_, contentCanvas_->getChildIndex(teaserView_) + 1);
        // The model's last event came before this page existed, so the page has to be fed now or
        // it would stay empty until the next change.
        feedPages();
    }
    if (state == STATE_DEBUG && !debugView_) {
        debugView_ = std::make_shared<DebugView>();
        placePage(debugView_, "debugView");
    }
    if (state == STATE_DIRECT_PAY_PER_LINK && !directView_) {
        directView_ = std::make_shared<DirectPayPerLinkView>();
        placePage(directView_, "directPayPerLinkView");
        feedPages();
    }
    if (state == STATE_SMS && !smsView_) {
        smsView_ = std::make_shared<SMSView>();
        smsView_->setHost(host_);
        placePage(smsView_, "smsView");
        feedPages();
    }
    if (state == STATE_PAY_PER_CALL && !payPerCallView_) {
        payPerCallView_ = std::make_shared<PayPerCallView>();
        payPerCallView_->setHost(host_);
        placePage(payPerCallView_, "payPerCallView");
        feedPages();
    }
    // A page off its state leaves the screen (and keeps its data).
    auto show = [](platform::UIComponent* page, bool shown) {
        if (!page) return;
        page->setVisible(shown);
        page->setIncludeInLayout(shown);
    };
    // The conditions exclude one another, so at most one page shows. Leaving the layout as well as
    // the screen keeps a hidden page from taking up space.
    show(teaserView_.get(), state.empty());
    show(mobileView_.get(), state == STATE_MOBILE);
    show(debugView_.get(), state == STATE_DEBUG);
    show(directView_.get(), state == STATE_DIRECT_PAY_PER_LINK);
    show(smsView_.get(), state == STATE_SMS);
    show(payPerCallView_.get(), state == STATE_PAY_PER_CALL);
    // Tests the current state and not pageState_, which by design does not hold "hideAd".
    if (adComp_) adComp_->setVisible(currentState() != STATE_HIDE_AD);
}

}  // namespace kalvo::billing
