#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/controls/VipTeaserTextPMP.h"

namespace kalvo::premiumMembership {

class AirSubscriptionBundleCanvas;
class SubscriptionBundleAir;

// The subscription page of the apps' VIP dialog: a gold VIP teaser, one row of up to three
// offer tiles (bundleL, bundleM, bundleS in list order), a hint text with links and a close
// button. It loads and buys nothing: the tiles' "bundleSelected" and the hint's links bubble to
// the VIP panel; the close button ends the dialog for a gold VIP (a bubbling "close") and
// otherwise fires "reset".
class AirSubscriptionMembershipPanel : public uikit::Canvas {
public:
    static constexpr const char* BUNDLE = texts::world::BUNDLE.data();
    static constexpr const char* RESET = "reset";
    static constexpr const char* CLOSE = "close";

    AirSubscriptionMembershipPanel();
    ~AirSubscriptionMembershipPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    using Bundles = std::vector<std::shared_ptr<SubscriptionBundleAir>>;
    const Bundles& subscriptionBundles() const { return bundles_; }
    // Also for the same list: the tiles are worked out anew from the bundles' current fields.
    void setSubscriptionBundles(Bundles bundles);

    const Text& vipStatus() const { return vipStatus_; }
    void setVipStatus(Text status);
    bool portrait() const { return portrait_; }
    void setPortrait(bool portrait);
    const Text& goldBundleCoinsAmountText() const { return goldCoins_; }
    void setGoldBundleCoinsAmountText(Text text);

    const std::shared_ptr<AirSubscriptionBundleCanvas>& bundleL() const { return tiles_[0]; }
    const std::shared_ptr<AirSubscriptionBundleCanvas>& bundleM() const { return tiles_[1]; }
    const std::shared_ptr<AirSubscriptionBundleCanvas>& bundleS() const { return tiles_[2]; }
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }

    // The close button's choice by the live VIP status.
    void closeClicked();

    // The key of the user's app store: "mobileStore_ios" on an iPhone, else "mobileStore_google".
    static Text storeKey();
    // Its text in the "world" bundle.
    static Text storeName();

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void applyBundles();
    void applyTexts();

    Bundles bundles_;
    bool bundlesChanged_ = false;
    Text vipStatus_;
    bool portrait_ = true;
    Text goldCoins_;
    std::shared_ptr<platform::Label> headline_ = std::make_shared<platform::Label>();
    std::vector<std::shared_ptr<VipTeaserTextPMP>> teaserLines_;
    std::shared_ptr<platform::Label> sticker_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::HBox> row_ = std::make_shared<platform::HBox>();
    std::shared_ptr<AirSubscriptionBundleCanvas> tiles_[3];
    std::shared_ptr<TextWithPseudoSelectorsInHTML> hintText_ = std::make_shared<TextWithPseudoSelectorsInHTML>();
    std::shared_ptr<uikit::CloseButton> closeButton_ = std::make_shared<uikit::CloseButton>();
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::premiumMembership
