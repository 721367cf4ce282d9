/*
 * Asks for confirmation before the user is sent to the store's subscription management.
 * createButtons builds both buttons and the picture, setSelectedBundle stores the bundle, and the
 * property pass writes the page text from it. The enabled state of ok_ is the lock for one
 * hand-over: confirm switches it off and the page's next arrival on the stage switches it on.
 */
#include "module/premiumMembership/view/AirSubscriptionCancelConfirmationCanvas.h"

#include "framework/billing/MobileBillingProvider.h"
#include "module/premiumMembership/Billing.texts.h"
#include "module/premiumMembership/model/SubscriptionBundleAir.h"
#include "module/premiumMembership/view/AirSubscriptionBundleCanvas.h"
#include "module/premiumMembership/view/AirSubscriptionMembershipPanel.h"
#include "module/premiumMembership/view/VipArt.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::premiumMembership {

AirSubscriptionCancelConfirmationCanvas::AirSubscriptionCancelConfirmationCanvas()
    : VipPageCanvas("vipConfirmationContainer", "vipConfirmImage", "premiumConfirmationText") {}

void AirSubscriptionCancelConfirmationCanvas::createButtons() {
    back_ = makeButton("backButtonConfirmation", texts::billing::backButtonLabel,
                       &AirSubscriptionCancelConfirmationCanvas::raiseReset);
    back_->setStyleName(Text("buttonGrey"));
    ok_ = makeButton("okButtonConfirmation", texts::billing::mobileVipCancelSubscriptionButton,
                     &AirSubscriptionCancelConfirmationCanvas::confirm);
    showPicture(std::make_shared<GoldVIPIcon>());
    // Each showing offers the hand-over once more.
    listeners_.push_back(addEventListener(
        Text(Event::ADDED_TO_STAGE),
        platform::weakly(platform::weakOf(this), [](AirSubscriptionCancelConfirmationCanvas* page, Event& e) {
            // Only the page's own arrival counts; an event whose target is another object must not
            // unlock the button.
            if (e.target() == page && page->ok_) page->ok_->setEnabled(true);
        })));
}

void AirSubscriptionCancelConfirmationCanvas::setSelectedBundle(std::shared_ptr<SubscriptionBundleAir> bundle) {
    selectedBundle_ = std::move(bundle);
    invalidateProperties();
}

void AirSubscriptionCancelConfirmationCanvas::commitProperties() {
    VipPageCanvas::commitProperties();
    if (!pageText()) return;
    // The period is named by the same function as on the offer tile, so both read alike. Without a
    // bundle the text is still written, with an empty duration.
    const Text duration =
        selectedBundle_ ? AirSubscriptionBundleCanvas::durationName(selectedBundle_->durationMonth) : Text("");
    pageText()->setHtmlText(texts::billing::mobileVipCancelSubscriptionText(
        Value(AirSubscriptionMembershipPanel::storeName()), Value(duration)));
}

void AirSubscriptionCancelConfirmationCanvas::confirm() {
    // One hand-over per showing.
    if (!ok_ || !ok_->enabled()) return;
    // Disabled before the store is called, so a repeated call during the hand-over returns at the
    // check above.
    ok_->setEnabled(false);
    // Without a billing provider the hand-over is skipped, yet the page still fires its reset.
    if (auto store = billing::MobileBillingProvider::instance()) store->changeSubscriptionsExternal();
    raiseReset();
}

}  // namespace kalvo::premiumMembership
