#pragma once

#include <memory>
#include <vector>

#include "module/billingV2/view/PayPerCallAndSMSBase.h"
#include "module/billingV2/view/ReopenHintCanvas.h"
#include "platform/util/Subscription.h"

namespace kalvo::billing {

class PaymentProvider;

// The page of the methods whose provider page opens as soon as they are chosen: no bundle to
// choose, only the hint with its button to open the provider page again.
class DirectPayPerLinkView : public PayPerCallAndSMSBase {
public:
    static constexpr const char* HINT_RESOURCE = "billing_openedLink_notClosing";

    DirectPayPerLinkView();
    ~DirectPayPerLinkView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PaymentProvider>& paymentProvider() const { return paymentProvider_; }
    void setPaymentProvider(std::shared_ptr<PaymentProvider> provider) { paymentProvider_ = std::move(provider); }

    // Asks to open the provider page: "doPayment" (bubbling) with the method and no bundle.
    void openProviderPage();

    // Null until the children exist.

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<PaymentProvider> paymentProvider_;
    ReopenHintCanvasPtr reopenHint_;
    std::vector<Subscription> listeners_;
};

using DirectPayPerLinkViewPtr = std::shared_ptr<DirectPayPerLinkView>;

}  // namespace kalvo::billing
