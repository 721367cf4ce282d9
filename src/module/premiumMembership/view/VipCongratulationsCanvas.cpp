/*
 * Fills the shared page frame with the text and sign that follow a purchase. Two flags drive it: a
 * setter stores the value and calls changed(), which asks for another commitProperties() pass, and
 * that pass picks text and sign from the flags. The text is set on every pass, while the sign is
 * built only when pictureShown_ is false.
 */
#include "module/premiumMembership/view/VipCongratulationsCanvas.h"

#include "module/premiumMembership/Billing.texts.h"
#include "module/premiumMembership/view/VipArt.h"
#include "platform/ui/controls/Alert.h"

namespace kalvo::premiumMembership {

VipCongratulationsCanvas::VipCongratulationsCanvas()
    : VipPageCanvas("vipCongratulationContainer", "vipImage", "premiumCongratulationText") {}

void VipCongratulationsCanvas::createButtons() {
    okButton_ = makeButton("okButton", texts::billing::okButtonLabel, &VipCongratulationsCanvas::confirm);
}

void VipCongratulationsCanvas::setUserEnteredDialogAsVip(bool entered) {
    if (entered == userEnteredDialogAsVip_) return;
    userEnteredDialogAsVip_ = entered;
    // The guard above lets only a real change through, so the old value is the negation of the new
    // one.
    changed("userEnteredDialogAsVip", Value(!entered), Value(entered));
}

void VipCongratulationsCanvas::setNormalVIP(bool normal) {
    if (normal == normalVIP_) return;
    normalVIP_ = normal;
    // Makes the next pass build the other sign; the text flag leaves the sign alone.
    pictureShown_ = false;
    changed("normalVIP", Value(!normal), Value(normal));
}

void VipCongratulationsCanvas::commitProperties() {
    VipPageCanvas::commitProperties();
    // Flags may be set before the children exist; they wait here, with pictureShown_ still false,
    // for a later pass.
    if (!pageText()) return;
    pageText()->setHtmlText(userEnteredDialogAsVip_ ? texts::billing::premiumRenewCongratulationText()
                                                    : texts::billing::premiumCongratulationText());
    if (pictureShown_) return;
    pictureShown_ = true;
    if (normalVIP_)
        showPicture(std::make_shared<StandardVIPIcon>());
    else
        showPicture(std::make_shared<GoldVIPIcon>());
}

void VipCongratulationsCanvas::confirm() {
    dispatchEvent(std::make_shared<Event>(Text(platform::CloseEvent::CLOSE), true, true));
}

}  // namespace kalvo::premiumMembership
