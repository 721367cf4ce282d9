/*
 * Asks for confirmation of a VIP purchase and sends the chosen bundle as a GET_VIP event. The
 * setters skip equal values and otherwise report old and new value through changed. The page text
 * is built in the property pass from the VIP status and the coins text, and the enabled state of
 * okButton_ limits each showing to one request.
 */
#include "module/premiumMembership/view/NormalVipConfirmationCanvas.h"

#include "domain/Shared.gen.h"
#include "module/premiumMembership/Billing.texts.h"
#include "module/premiumMembership/view/VipArt.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::premiumMembership {

NormalVipConfirmationCanvas::NormalVipConfirmationCanvas()
    : VipPageCanvas("vipConfirmationContainer", "vipConfirmImage", "premiumConfirmationText") {}

void NormalVipConfirmationCanvas::createButtons() {
    backButton_ =
        makeButton("backButtonConfirmation", texts::billing::backButtonLabel, &NormalVipConfirmationCanvas::raiseReset);
    backButton_->setStyleName(Text("buttonGrey"));
    okButton_ = makeButton("okButtonConfirmation", texts::billing::okButtonConfirmationLabel,
                           &NormalVipConfirmationCanvas::confirm);
    showPicture(std::make_shared<StandardVIPIcon>());
    // A new showing of the page may send a purchase again.
    listeners_.push_back(
        addEventListener(Text(Event::ADDED_TO_STAGE),
                         platform::weakly(platform::weakOf(this), [](NormalVipConfirmationCanvas* page, Event& e) {
                             // Events from other targets are ignored, so only the page itself
                             // coming onto the stage unlocks the button.
                             if (e.target() == page && page->okButton_) page->okButton_->setEnabled(true);
                         })));
}

void NormalVipConfirmationCanvas::setSelectedBundle(std::shared_ptr<VipBundle> bundle) {
    // Compares pointers, so a bundle whose fields were changed in place counts as unchanged.
    if (bundle == selectedBundle_) return;
    // Keeps the previous bundle alive until changed has been given both values.
    auto old = std::move(selectedBundle_);
    selectedBundle_ = std::move(bundle);
    changed("selectedBundle", Value(std::static_pointer_cast<Object>(old)),
            Value(std::static_pointer_cast<Object>(selectedBundle_)));
}

void NormalVipConfirmationCanvas::setSelectedBundleCoinsAmountText(const Text& text) {
    if (text == amountText_) return;
    const Text old = amountText_;
    amountText_ = text;
    changed("selectedBundleCoinsAmountText", Value(old), Value(text));
}

void NormalVipConfirmationCanvas::setVipStatus(const Text& status) {
    if (status == vipStatus_) return;
    const Text old = vipStatus_;
    vipStatus_ = status;
    changed("vipStatus", Value(old), Value(status));
}

void NormalVipConfirmationCanvas::commitProperties() {
    VipPageCanvas::commitProperties();
    if (!pageText()) return;
    // The status picks between first-purchase and renewal wording. The amount comes from
    // amountText_, not from the selected bundle, so both have to be set together.
    pageText()->setHtmlText(isFirstPurchaseStatus(vipStatus_)
                                ? texts::billing::premiumConfirmationText(amountText_)
                                : texts::billing::premiumRenewConfirmationText(amountText_));
}

void NormalVipConfirmationCanvas::confirm() {
    // A second click before the page shows again finds the button disabled.
    if (!okButton_ || !okButton_->enabled()) return;
    // Disabled before the dispatch, so a listener that leads back into confirm finds the lock
    // already closed. The page is not left here; no reset is raised.
    okButton_->setEnabled(false);
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(
        Text(GET_VIP), Value(std::static_pointer_cast<Object>(selectedBundle_)), true, true));
}

}  // namespace kalvo::premiumMembership
