/*
 * Shows one payment method's bundles as teasers and asks for payment of the selected one. Provider
 * and list are passed on to the teaser view, whose announcements come back through bundleSelected
 * and set the bundle that pay uses. Changing the provider or the list first drops the old
 * selection.
 */
#include "module/billingV2/view/StandardView.h"

#include "domain/Shared.gen.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::billing {

StandardView::StandardView() : teaserView_(std::make_shared<TeaserView>()) {
    teaserView_->setName(Text("teaserView"));
}

StandardView::~StandardView() = default;

void StandardView::createChildren() {
    PayPerCallAndSMSBase::createChildren();
    if (continueButton_) return;
    addChild(teaserView_);
    listen();
    continueButton_ = std::make_shared<uikit::Button>();
    continueButton_->setName(Text("continueButton"));
    continueButton_->setStyleName(Text("bigGreenButton"));
    continueButton_->setLabel(texts::billing::continueText);
    continueButton_->move(440, 300);
    listeners_.push_back(
        continueButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &StandardView::pay)));
    addChild(continueButton_);

    reopenHint_ = std::make_shared<ReopenHintCanvas>();
    reopenHint_->setName(Text("reopenHint"));
    reopenHint_->move(0, 350);
    // Hidden by hand at the start, because the listener below runs only when the state changes.
    reopenHint_->setVisible(false);
    listeners_.push_back(
        reopenHint_->addEventListener(Text(ReopenHintCanvas::REOPEN), weakly(this, &StandardView::pay)));
    addChild(reopenHint_);
    listeners_.push_back(addEventListener(Text(StateChangeEvent::CURRENT_STATE_CHANGE),
                                          platform::weakly(platform::weakOf(this), [](StandardView* page, Event&) {
                                              // The hint follows the state only, so it disappears
                                              // however the reopen state ends.
                                              page->reopenHint_->setVisible(page->currentState() == REOPEN_STATE);
                                          })));
}

// Setting the same provider again keeps the selected bundle.
void StandardView::setPaymentProvider(std::shared_ptr<PaymentProvider> provider) {
    if (provider == paymentProvider_) return;
    paymentProvider_ = std::move(provider);
    selectedBundle_.reset();
    teaserView_->setPaymentProvider(paymentProvider_);
}

void StandardView::listen() {
    // A list may come before the children: the page must hear its preselection all the same.
    if (!teaserListener_.active() && platform::weakOf(this).lock())
        teaserListener_ = teaserView_->addEventListener(Text(PaymentEvent::BUNDLE_SELECTED),
                                                        weakly(this, &StandardView::bundleSelected));
}

// The subscription comes first, as the teasers can announce their preselection while they take the
// list. The comparison must precede the base call, which would replace the old list it compares
// with.
void StandardView::setBundleCollection(std::shared_ptr<ArrayCollection> bundles) {
    listen();
    if (bundles != bundleCollection()) selectedBundle_.reset();
    PayPerCallAndSMSBase::setBundleCollection(bundles);
    // Every write shows the list anew: the teasers preselect and announce again.
    teaserView_->setBundleCollection(std::move(bundles));
}

void StandardView::bundleSelected(Event& e) {
    // Events of another type leave the selection as it is.
    if (auto* chosen = dynamic_cast<PaymentEvent*>(&e)) selectedBundle_ = chosen->coinsBundle();
}

// Serves both the continue button and the hint's button, so each click on the hint sends the
// payment event again with the current provider and bundle.
void StandardView::pay() {
    if (!selectedBundle_) return;
    dispatchEvent(
        std::make_shared<PaymentEvent>(Text(PaymentEvent::DO_PAYMENT), paymentProvider_, selectedBundle_, true));
    enterReopenState();
}

}  // namespace kalvo::billing
