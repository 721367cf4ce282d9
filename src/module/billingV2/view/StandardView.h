#pragma once

#include <memory>
#include <vector>

#include "module/billingV2/view/PayPerCallAndSMSBase.h"
#include "module/billingV2/view/ReopenHintCanvas.h"
#include "module/billingV2/view/TeaserView.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {
class CoinsBundleAbstract;
}

namespace kalvo::billing {

class PaymentProvider;

// The page of the payment window for every method without a page of its own: the method's
// bundles as teasers and a continue button that asks to pay the selected bundle ("doPayment",
// bubbling, with the method and the bundle). After paying it shows the reopen hint in
// "reopenState" for ten seconds from the first pay action; the hint's button pays again.
class StandardView : public PayPerCallAndSMSBase {
public:
    StandardView();
    ~StandardView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PaymentProvider>& paymentProvider() const { return paymentProvider_; }
    // Another method forgets the bundle chosen for the last one, so that continue never pays a
    // bundle of one method with another.
    void setPaymentProvider(std::shared_ptr<PaymentProvider> provider);
    // A new list forgets the chosen bundle until the teasers announce one of it.
    void setBundleCollection(std::shared_ptr<ArrayCollection> bundles) override;
    const std::shared_ptr<CoinsBundleAbstract>& selectedBundle() const { return selectedBundle_; }

    // The continue button's and the hint's action: pays the selected bundle (nothing while none
    // is selected) and shows the hint.
    void pay();

    const TeaserViewPtr& teaserView() const { return teaserView_; }
    // Null until the children exist.
    const std::shared_ptr<uikit::Button>& continueButton() const { return continueButton_; }

protected:
    void createChildren() override;

private:
    void listen();
    void bundleSelected(Event& e);

    std::shared_ptr<PaymentProvider> paymentProvider_;
    std::shared_ptr<CoinsBundleAbstract> selectedBundle_;
    TeaserViewPtr teaserView_;
    std::shared_ptr<uikit::Button> continueButton_;
    ReopenHintCanvasPtr reopenHint_;
    Subscription teaserListener_;
    std::vector<Subscription> listeners_;
};

using StandardViewPtr = std::shared_ptr<StandardView>;

}  // namespace kalvo::billing
