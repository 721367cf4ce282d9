/*
 * Shows the store's products as teasers and starts the store purchase of the chosen one. A product
 * list goes to the teasers, their choice comes back as an event that sets the selected bundle, and
 * the continue button buys that bundle. A short timer marks the time in which further presses are
 * ignored. The list, the error flag and the selection can all be set before the children exist.
 */
#include "module/billingV2/view/MobileView.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/view/BillingTexts.h"
#include "module/billingV2/view/IBillingViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::billing {

// Made here and not in createChildren, so a product list that comes early has a teaser view to go
// to.
MobileView::MobileView() : teaserView_(std::make_shared<TeaserView>()) {
    teaserView_->setName(Text("teaserView"));
}

MobileView::~MobileView() = default;

void MobileView::createChildren() {
    platform::Canvas::createChildren();
    if (continueButton_) return;
    addChild(teaserView_);
    listen();
    // Read once, while the children are made, so the host has to be set before that. Without a
    // host or a user the profile ID stays 0.
    if (auto host = host_.lock())
        if (auto user = host->authUser()) profileId_ = user->profileId();
    centeredText_ = std::make_shared<platform::TextControl>();
    centeredText_->setName(Text("centeredText"));
    centeredText_->setSelectable(false);
    centeredText_->setStyleName(Text("blueFont12"));
    centeredText_->setStyle(Text("textAlign"), Value(Text("center")));
    centeredText_->setPercentWidth(50);
    centeredText_->move(140, 80);
    addChild(centeredText_);
    continueButton_ = std::make_shared<uikit::Button>();
    continueButton_->setName(Text("continueButton"));
    continueButton_->setStyleName(Text("bigGreenButton"));
    continueButton_->setLabel(texts::billing::continueText);
    continueButton_->move(440, 300);
    listeners_.push_back(
        continueButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &MobileView::purchase)));
    addChild(continueButton_);
}

// Called from two places, whichever comes first; the active check keeps it to one subscription.
// The weakOf test leaves it for a later call while no shared pointer to the page can be had.
void MobileView::listen() {
    // Products may come before the children: the page must hear their preselection all the same.
    if (!teaserListener_.active() && platform::weakOf(this).lock())
        teaserListener_ = teaserView_->addEventListener(Text(PaymentEvent::BUNDLE_SELECTED),
                                                        weakly(this, &MobileView::bundleSelected));
}

void MobileView::setBundleCollectionMobile(std::shared_ptr<ArrayCollection> bundles) {
    listen();
    // The old choice goes before the teasers get the new list, because they may preselect a
    // product during that call and a later reset would wipe it out. Setting the same list again
    // keeps the choice and the timer.
    if (bundles != bundles_) {
        selectedBundle_.reset();
        storeOpening_.reset();
    }
    bundles_ = bundles;
    teaserView_->setBundleCollection(std::move(bundles));
}

void MobileView::setHasLoadingError(bool failed) {
    if (failed == hasLoadingError_) return;
    hasLoadingError_ = failed;
    invalidateProperties();
    // The early return above guarantees a real change, so the old value is the opposite of the new
    // one.
    dispatchPropertyChange(Text("hasLoadingError"), Value(!failed), Value(failed));
}

void MobileView::setSelectedBundle(std::shared_ptr<CoinsBundleMobile> bundle) {
    // A new choice, even of the same product, may be bought again.
    storeOpening_.reset();
    if (bundle == selectedBundle_) return;
    auto old = std::move(selectedBundle_);
    selectedBundle_ = std::move(bundle);
    dispatchPropertyChange(Text("selectedBundle"), Value(std::static_pointer_cast<Object>(old)),
                           Value(std::static_pointer_cast<Object>(selectedBundle_)));
}

void MobileView::bundleSelected(Event& e) {
    auto* chosen = dynamic_cast<PaymentEvent*>(&e);
    if (!chosen) return;
    // A bundle of another type casts to null and so clears the selection.
    setSelectedBundle(std::dynamic_pointer_cast<CoinsBundleMobile>(chosen->coinsBundle()));
    dispatchEvent(e.clone());
}

void MobileView::purchase() {
    // The timer's callback is empty because only its pending state counts. It starts after the
    // store is found, so a press without a store does not block the next one.
    if (!selectedBundle_ || storeOpening_.pending()) return;
    auto store = MobileBillingProvider::instance();
    if (!store) return;
    // The store never says how its dialog ended: presses while it opens are the same press, and
    // after a cancelled or failed dialog continue asks the store again.
    storeOpening_ = platform::EventLoop::current().setTimeout(STORE_OPENING_MS, [] {});
    store->purchase(selectedBundle_);
}

void MobileView::commitProperties() {
    platform::Canvas::commitProperties();
    // A commit may come before the text control exists. The empty text removes the message once
    // loading works again.
    if (centeredText_) centeredText_->setText(hasLoadingError_ ? texts::billing::mobileError() : Text(""));
}

}  // namespace kalvo::billing
