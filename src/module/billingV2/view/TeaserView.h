#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "module/billingV2/view/PaymentTeaser.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::billing {

class PaymentProvider;

// The row of up to five coin bundles of a payment page. A list it is given is ordered by coins
// (on the list itself, so every holder sees that order); each bundle's discount is measured
// against the dearest bundle per coin; the best offer gets the badge, and the second-smallest
// bundle (the only one, when there is one) is preselected. Every selection is announced as
// "bundleSelected" (a PaymentEvent with the bundle), the preselection of each new list included.
class TeaserView : public platform::Canvas {
public:
    static constexpr std::size_t SLOTS = 5;
    static constexpr double GAP = 6;

    TeaserView();
    ~TeaserView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PaymentProvider>& paymentProvider() const { return paymentProvider_; }
    void setPaymentProvider(std::shared_ptr<PaymentProvider> provider);
    const std::shared_ptr<ArrayCollection>& bundleCollection() const { return bundleCollection_; }
    // A list whose first element is no coin bundle (the per-country groups of the SMS and
    // pay-per-call methods) is ignored; null hides every teaser.
    void setBundleCollection(std::shared_ptr<ArrayCollection> bundles);

    // The slots teaser0 to teaser4, made with the view.
    const std::array<PaymentTeaserPtr, SLOTS>& teasers() const { return teasers_; }
    // The slot of the best-deal badge, or -1.
    int bestDealSlot() const { return bestDeal_; }
    // Null until the children exist.
    const std::shared_ptr<platform::Label>& selectHintLabel() const { return selectHintLabel_; }

protected:
    void createChildren() override;

private:
    void teaserSelected(std::size_t slot, Event& e);

    std::shared_ptr<PaymentProvider> paymentProvider_;
    std::shared_ptr<ArrayCollection> bundleCollection_;
    std::array<PaymentTeaserPtr, SLOTS> teasers_;
    int bestDeal_ = -1;
    std::shared_ptr<platform::Label> selectHintLabel_;
    std::shared_ptr<platform::Label> secondLine_;
    std::vector<Subscription> listeners_;
};

using TeaserViewPtr = std::shared_ptr<TeaserView>;

}  // namespace kalvo::billing
