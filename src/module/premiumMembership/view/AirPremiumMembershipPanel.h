#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/Shared.fwd.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "texts/Texts.gen.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/controls/VipTeaserTextPMP.h"

namespace kalvo {
class IHttpHost;
class CenteredPreloaderWithText;
}  // namespace kalvo

namespace kalvo::premiumMembership {

class AirSubscriptionCancelConfirmationCanvas;
class AirSubscriptionMembershipPanel;
class NormalVipConfirmationCanvas;
class NotEnoughMoneyCanvas;
class SubscriptionBundleAir;
class VipCongratulationsCanvas;

// The full-screen view of the apps' VIP dialog: a gold card (the gold VIP subscription) and a
// normal card (VIP for coins), and, by view state, one page over them. It decides locally where a
// click leads; purchases and top-ups go to its control as "getGoldVipSubscription" (its own) and
// "getVip" and "topUp" (the pages', bubbling through it). Each page is made the first time its
// state is entered and kept in step with the panel's values while it exists.
class AirPremiumMembershipPanel : public uikit::Canvas, public IMobileFullscreenContainer {
public:
    static constexpr const char* NOT_ENOUGH_MONEY_STATE = "notEnoughMoneyState";
    static constexpr const char* VIP_CONFIRMATION_STATE = "vipConfirmationState";
    static constexpr const char* CONGRATULATIONS_STATE = "congratulationsState";
    static constexpr const char* SUBSCRIPTIONS_STATE = "subscriptionsState";
    static constexpr const char* SUBSCRIPTION_CANCEL_CONFIRMATION_STATE = "subscriptionCancelConfirmationState";
    static constexpr const char* SUBSCRIPTION_LOADER = "subscriptionLoader";
    static constexpr const char* CONGRATULATIONS_SUBSCRIPTION_STATE = "congratulationsSubscriptionState";
    static constexpr const char* GET_GOLD_VIP_SUBSCRIPTION = "getGoldVipSubscription";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* NORMAL_BUNDLE_ID = "defaultMedium";
    static constexpr const char* BUNDLE = texts::world::BUNDLE.data();
    // The design size upright; lying, the two swap.
    static constexpr double PORTRAIT_WIDTH = 360;
    static constexpr double PORTRAIT_HEIGHT = 640;

    using VipBundles = std::vector<std::shared_ptr<VipBundle>>;
    using SubscriptionBundles = std::vector<std::shared_ptr<SubscriptionBundleAir>>;

    AirPremiumMembershipPanel();
    ~AirPremiumMembershipPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- inputs
    const VipBundles& vipBundles() const { return vipBundles_; }
    void setVipBundles(VipBundles bundles);
    const SubscriptionBundles& subscriptionBundles() const { return subscriptionBundles_; }
    // Longest period first, as the control gives them.
    void setSubscriptionBundles(SubscriptionBundles bundles);
    int32_t userBalance() const { return userBalance_; }
    void setUserBalance(int32_t balance);
    const Text& vipStatus() const { return vipStatus_; }
    void setVipStatus(Text status);
    bool userEnteredDialogAsVip() const { return userEnteredDialogAsVip_; }
    void setUserEnteredDialogAsVip(bool entered);
    bool subscriptionsEnabled() const { return subscriptionsEnabled_; }
    void setSubscriptionsEnabled(bool enabled);
    bool hasLoadingError() const { return hasLoadingError_; }
    void setHasLoadingError(bool error);
    // Opens the support page; the control gives its context's opener.
    void setLinkOpener(std::shared_ptr<IHttpHost> opener) { linkOpener_ = std::move(opener); }
    // Where the panel reads the screen's size, asked at each layout: its mediator gives the GUI
    // manager (none: a screen of no size).
    using ScreenSource = std::function<std::optional<IGuiManager::Stub>()>;
    void setScreen(ScreenSource screen) { screen_ = std::move(screen); }

    // --- derived values
    const std::shared_ptr<VipBundle>& normalBundle() const { return normalBundle_; }
    const Text& normalBundleCoinsAmountText() const { return normalBundleCoinsAmountText_; }
    const Text& notEnoughMoneyNormalVipAmountText() const { return notEnoughMoneyNormalVipAmountText_; }
    const Text& userBalanceAmountText() const { return userBalanceAmountText_; }
    const Text& goldBundleCoinsAmountText() const { return goldBundleCoinsAmountText_; }
    const Text& goldBundlePriceAmountText() const { return goldBundlePriceAmountText_; }
    const std::shared_ptr<SubscriptionBundleAir>& selectedBundle() const { return selectedBundle_; }
    Text storeName() const;

    // --- operations
    void handleNormalBundleClicked();
    void handleGoldBundleClicked();
    void handleGoldBundleSelected(const std::shared_ptr<SubscriptionBundleAir>& bundle);
    void handleTermsLink();
    // Re-applies the subscription offers, so changes made to them in place show.
    void update();

    // --- full screen
    bool portrait() const override { return portrait_; }
    void setPortrait(bool v) override;
    double fullscreenWidth() const override { return width(); }
    void setFullscreenWidth(double w) override { setWidth(w); }
    double fullscreenHeight() const override { return height(); }
    void setFullscreenHeight(double h) override { setHeight(h); }
    double originalWidth() const override { return portrait_ ? PORTRAIT_WIDTH : PORTRAIT_HEIGHT; }
    double originalHeight() const override { return portrait_ ? PORTRAIT_HEIGHT : PORTRAIT_WIDTH; }
    // By the stage's shape: a screen narrower than 9:16 keeps the width upright and the height
    // lying; any other keeps the height upright and the width lying.
    bool widthIsFixed() const override;

    // --- parts
    const std::shared_ptr<uikit::Canvas>& goldCard() const { return goldCard_; }
    const std::shared_ptr<uikit::Canvas>& normalCard() const { return normalCard_; }
    const std::shared_ptr<platform::Label>& goldPriceLabel() const { return goldPrice_; }
    const std::shared_ptr<platform::Label>& normalPriceLabel() const { return normalPrice_; }
    const std::shared_ptr<platform::Label>& centralText() const { return centralText_; }
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }
    // The pages, null until their state was first entered.
    const std::shared_ptr<NotEnoughMoneyCanvas>& notEnoughMoneyCanvas() const { return notEnoughMoney_; }
    const std::shared_ptr<NormalVipConfirmationCanvas>& vipConfirmationCanvas() const { return confirmation_; }
    const std::shared_ptr<VipCongratulationsCanvas>& vipCongratulationsCanvas() const { return congratulations_; }
    const std::shared_ptr<VipCongratulationsCanvas>& subscriptionCongratulationsCanvas() const {
        return subscriptionCongratulations_;
    }
    const std::shared_ptr<AirSubscriptionMembershipPanel>& subscriptionPanel() const { return subscriptions_; }
    const std::shared_ptr<AirSubscriptionCancelConfirmationCanvas>& cancelConfirmationCanvas() const {
        return cancelConfirmation_;
    }
    const std::shared_ptr<CenteredPreloaderWithText>& subscriptionPreloader() const { return loader_; }
    // The page of the current state; null in the base state.
    DisplayObjectPtr currentPage() const { return currentPage_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void buildCards();
    void stateEntered();
    // The listeners of the pages and parts.
    void bundleSelected(platform::Event& event);
    void termsLinked(platform::Event& event);
    void closeClicked();
    void resetTo(const std::string& state);
    DisplayObjectPtr pageFor(std::string_view state);
    template <class Page>
    std::shared_ptr<Page> makePage(std::shared_ptr<Page>& slot, const char* resetState);
    void feedPages();
    void computeGoldTexts();
    void computeNormalTexts();
    void toState(const char* state);

    VipBundles vipBundles_;
    SubscriptionBundles subscriptionBundles_;
    int32_t userBalance_ = 0;
    Text vipStatus_;
    bool userEnteredDialogAsVip_ = false;
    bool subscriptionsEnabled_ = false;
    bool hasLoadingError_ = false;
    bool portrait_ = true;
    std::shared_ptr<IHttpHost> linkOpener_;
    ScreenSource screen_;

    std::shared_ptr<VipBundle> normalBundle_;
    Text normalBundleCoinsAmountText_;
    Text notEnoughMoneyNormalVipAmountText_;
    Text userBalanceAmountText_;
    Text goldBundleCoinsAmountText_;
    Text goldBundlePriceAmountText_;
    std::shared_ptr<SubscriptionBundleAir> selectedBundle_;

    std::shared_ptr<uikit::Canvas> goldCard_ = std::make_shared<uikit::Canvas>();
    std::vector<std::shared_ptr<VipTeaserTextPMP>> goldTeaser_;
    std::shared_ptr<platform::Label> goldHeadline_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Label> goldSticker_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Label> goldPrice_ = std::make_shared<platform::Label>();
    std::shared_ptr<uikit::Canvas> normalCard_ = std::make_shared<uikit::Canvas>();
    std::vector<std::shared_ptr<VipTeaserTextPMP>> normalTeaser_;
    std::shared_ptr<platform::Label> normalHeadline_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Label> normalPrice_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Label> centralText_ = std::make_shared<platform::Label>();
    std::shared_ptr<TextWithPseudoSelectorsInHTML> hintText_ = std::make_shared<TextWithPseudoSelectorsInHTML>();
    std::shared_ptr<uikit::CloseButton> closeButton_ = std::make_shared<uikit::CloseButton>();

    std::shared_ptr<NotEnoughMoneyCanvas> notEnoughMoney_;
    std::shared_ptr<NormalVipConfirmationCanvas> confirmation_;
    std::shared_ptr<VipCongratulationsCanvas> congratulations_;
    std::shared_ptr<VipCongratulationsCanvas> subscriptionCongratulations_;
    std::shared_ptr<AirSubscriptionMembershipPanel> subscriptions_;
    std::shared_ptr<AirSubscriptionCancelConfirmationCanvas> cancelConfirmation_;
    std::shared_ptr<CenteredPreloaderWithText> loader_;
    DisplayObjectPtr currentPage_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::premiumMembership
