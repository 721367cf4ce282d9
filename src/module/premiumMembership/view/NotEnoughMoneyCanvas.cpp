/*
 * Turns the balance, deal, amount text and status it is given into one sentence on the page and
 * one top-up event. The setters drop an equal value and pass a real change to changed() with the
 * old and new values, so the owner may feed the same values repeatedly. commitProperties() words
 * the sentence from the stored status and amount; topUp() works from the stored deal and balance.
 */
#include "module/premiumMembership/view/NotEnoughMoneyCanvas.h"

#include "domain/Shared.gen.h"
#include "module/premiumMembership/Billing.texts.h"
#include "module/premiumMembership/view/VipArt.h"
#include "platform/value/Object.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::premiumMembership {

NotEnoughMoneyCanvas::NotEnoughMoneyCanvas()
    : VipPageCanvas("notEnoughMoneyContainer", "notEnoughMoneyImage", "notEnoughMoneyText") {}

void NotEnoughMoneyCanvas::createButtons() {
    topUpButton_ = makeButton("topUpButton", texts::billing::topUpButtonLabel, &NotEnoughMoneyCanvas::topUp);
    showPicture(std::make_shared<VipCoinsIcon>());
}

void NotEnoughMoneyCanvas::setUserBalance(int32_t balance) {
    if (balance == userBalance_) return;
    const int32_t old = userBalance_;
    userBalance_ = balance;
    changed("userBalance", Value(old), Value(balance));
}

void NotEnoughMoneyCanvas::setSelectedBundle(std::shared_ptr<VipBundle> bundle) {
    // Deals are compared by pointer, so another object with the same contents counts as a change.
    if (bundle == selectedBundle_) return;
    auto old = std::move(selectedBundle_);
    selectedBundle_ = std::move(bundle);
    changed("selectedBundle", Value(std::static_pointer_cast<Object>(old)),
            Value(std::static_pointer_cast<Object>(selectedBundle_)));
}

void NotEnoughMoneyCanvas::setNotEnoughMoneyVipAmountText(const Text& text) {
    if (text == amountText_) return;
    const Text old = amountText_;
    amountText_ = text;
    changed("notEnoughMoneyVipAmountText", Value(old), Value(text));
}

void NotEnoughMoneyCanvas::setVipStatus(const Text& status) {
    if (status == vipStatus_) return;
    const Text old = vipStatus_;
    vipStatus_ = status;
    changed("vipStatus", Value(old), Value(status));
}

void NotEnoughMoneyCanvas::commitProperties() {
    VipPageCanvas::commitProperties();
    // The properties can be committed while there is no text to write to; the stored values stay
    // for a later commit.
    if (!pageText()) return;
    pageText()->setHtmlText(isFirstPurchaseStatus(vipStatus_)
                                ? texts::billing::premiumNotEnoughMoneyText(amountText_)
                                : texts::billing::premiumRenewNotEnoughMoneyText(amountText_));
}

void NotEnoughMoneyCanvas::topUp() {
    if (!selectedBundle_) return;
    const int32_t price = selectedBundle_->coins();
    auto amounts = makeArray();
    amounts->push(Value(price));
    // The missing part is computed at the click from the current balance: a price of 500 and a
    // balance of 120 give the array 500, 380.
    amounts->push(Value(price - userBalance_));
    dispatchEvent(
        std::make_shared<KalvoVMDataEvent>(Text(TOP_UP), Value(std::static_pointer_cast<Object>(amounts)), true, true));
}

}  // namespace kalvo::premiumMembership
