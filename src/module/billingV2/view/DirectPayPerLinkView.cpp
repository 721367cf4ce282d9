/*
 * Covers its area in white and shows a hint whose button asks for the provider page again. That
 * press reaches openProviderPage, which sends the payment event with whatever provider is set at
 * that moment.
 */
#include "module/billingV2/view/DirectPayPerLinkView.h"

#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::billing {

DirectPayPerLinkView::DirectPayPerLinkView() = default;
DirectPayPerLinkView::~DirectPayPerLinkView() = default;

void DirectPayPerLinkView::createChildren() {
    PayPerCallAndSMSBase::createChildren();
    // Guards against a second hint and a second subscription.
    if (reopenHint_) return;
    reopenHint_ = std::make_shared<ReopenHintCanvas>();
    reopenHint_->setName(Text("reopenHint"));
    reopenHint_->setOpenAgainResourceName(Text(HINT_RESOURCE));
    reopenHint_->move(0, 20);
    listeners_.push_back(reopenHint_->addEventListener(Text(ReopenHintCanvas::REOPEN),
                                                       weakly(this, &DirectPayPerLinkView::openProviderPage)));
    addChild(reopenHint_);
}

void DirectPayPerLinkView::updateDisplayList(double w, double h) {
    PayPerCallAndSMSBase::updateDisplayList(w, h);
    // Opaque, so nothing of the standard page shows through.
    auto& g = graphics();
    // Layout can run many times, so the old drawing is cleared first; otherwise the rectangles
    // would pile up and an old, larger one would stay visible.
    g.clear();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

void DirectPayPerLinkView::openProviderPage() {
    dispatchEvent(std::make_shared<PaymentEvent>(Text(PaymentEvent::DO_PAYMENT), paymentProvider_, nullptr, true));
}

}  // namespace kalvo::billing
