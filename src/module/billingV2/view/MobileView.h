#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "module/billingV2/view/TeaserView.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::billing {

class CoinsBundleMobile;
class IBillingViewHost;

// The app-store page of the payment window: the store's coin products as teasers and a continue
// button that starts the store purchase of the selected one. When the store could not give its
// products the page shows the "billing" text "mobileError" instead. Presses of continue while the
// store's dialog opens (STORE_OPENING_MS) start one purchase; a press after that, or a new choice
// of a product or a new product list, asks the store again, so a cancelled store dialog can be
// tried again.
class MobileView : public platform::Canvas {
public:
    static constexpr int64_t STORE_OPENING_MS = 3000;

    MobileView();
    ~MobileView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& bundleCollectionMobile() const { return bundles_; }
    void setBundleCollectionMobile(std::shared_ptr<ArrayCollection> bundles);
    bool hasLoadingError() const { return hasLoadingError_; }
    void setHasLoadingError(bool failed);
    const std::shared_ptr<CoinsBundleMobile>& selectedBundle() const { return selectedBundle_; }
    void setSelectedBundle(std::shared_ptr<CoinsBundleMobile> bundle);
    int32_t profileId() const { return profileId_; }
    // Who answers the page's questions about the user: the window that made it passes its host on.
    void setHost(std::weak_ptr<const IBillingViewHost> host) { host_ = std::move(host); }

    // The continue button's action.
    void purchase();

    const TeaserViewPtr& teaserView() const { return teaserView_; }
    // Null until the children exist.
    const std::shared_ptr<uikit::Button>& continueButton() const { return continueButton_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void listen();
    void bundleSelected(Event& e);

    std::shared_ptr<ArrayCollection> bundles_;
    bool hasLoadingError_ = false;
    std::shared_ptr<CoinsBundleMobile> selectedBundle_;
    // The choice that continue has bought already.
    // Set by a press of continue for the time the store's dialog takes to open.
    platform::PendingTimer storeOpening_;
    int32_t profileId_ = 0;
    std::weak_ptr<const IBillingViewHost> host_;
    TeaserViewPtr teaserView_;
    std::shared_ptr<platform::Label> centeredText_;
    std::shared_ptr<uikit::Button> continueButton_;
    Subscription teaserListener_;
    std::vector<Subscription> listeners_;
};

using MobileViewPtr = std::shared_ptr<MobileView>;

}  // namespace kalvo::billing
