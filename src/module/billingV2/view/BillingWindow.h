#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "module/billingV2/view/BillingToggleButtonBar.h"
#include "module/billingV2/view/DebugView.h"
#include "module/billingV2/view/DirectPayPerLinkView.h"
#include "module/billingV2/view/MobileView.h"
#include "module/billingV2/view/PayPerCallView.h"
#include "module/billingV2/view/SMSView.h"
#include "module/billingV2/view/StandardView.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/AdvertisementComponent.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo::billing {

class BillingProxy;

// The modal payment window: the user's payment methods as tabs beside the page of the selected
// method, an advert, a headline, the secure-payment line with its two links, a preloader and a
// close button. It holds no payment logic: it follows the billing model's selected method by
// switching its view state, and turns what the user does into events for the window control:
// "paymentProviderSelected" (a tab was chosen or preselected), "doPayment" (rising from a page),
// "close" (the close button, or the desktop web view's payment page was closed) and "agb" /
// "back" (the links of the secure-payment line).
//
// A page is made the first time its state is entered and kept.
class BillingWindow : public platform::Canvas {
public:
    static constexpr const char* STATE_SMS = "sms";
    static constexpr const char* STATE_MOBILE = "mobile";
    static constexpr const char* STATE_DEBUG = "debug";
    static constexpr const char* STATE_PAY_PER_CALL = "payPerCall";
    static constexpr const char* STATE_DIRECT_PAY_PER_LINK = "directPayPerLink";
    // The window without the advert, while a picture of the stage is taken.
    static constexpr const char* STATE_HIDE_AD = "hideAd";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* AGB = "agb";
    static constexpr const char* BACK = "back";
    static constexpr double WIDTH = 760;
    static constexpr double HEIGHT = 520;
    static constexpr uint32_t BACKGROUND_COLOR = 0xF4F7FA;
    static constexpr uint32_t FRAME_COLOR = 0x7F8FA0;

    BillingWindow();
    ~BillingWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<BillingProxy>& proxy() const { return proxy_; }
    // Follows the new model's selected method from now on (at once when it has one).
    void setProxy(std::shared_ptr<BillingProxy> proxy);
    // Who answers the window's and its pages' questions about the user: its mediator.
    void setHost(std::weak_ptr<const IBillingViewHost> host) { host_ = std::move(host); }
    // Not null: the preloader covers the content area with this text.
    const Text& loadingText() const { return loadingText_; }
    void setLoadingText(const Text& text);

    // Before each showing: the window applies the selected method when it is next on the screen
    // (one frame after it is added), or once its creation completes the first time.
    void addListeners();
    // A line of the payment flow's debug log; kept until the debug page exists.
    void addLog(const Text& line);
    // What the close button does: stops hearing the web view and fires "close".
    void requestClose();

    // The pages: the standard page exists with the window; the others once their state was
    // entered (null before).
    const StandardViewPtr& teaserView() const { return teaserView_; }
    const PayPerCallViewPtr& payPerCallView() const { return payPerCallView_; }
    // The parts; null until the children exist.
    const BillingToggleButtonBarPtr& teaserToggleButtonBar() const { return bar_; }
    const std::shared_ptr<platform::Canvas>& contentCanvas() const { return contentCanvas_; }
    const std::shared_ptr<platform::Label>& paymentProviderHeadline() const { return headline_; }
    const std::shared_ptr<CenteredPreloaderWithText>& preloader() const { return preloader_; }
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }
    // Whether the window hears the desktop web view's payment-closed report.
    bool listensToPaymentClosed() const { return bridgeListener_.active(); }
    // The log lines waiting for the debug page.
    const std::deque<Text>& logBacklog() const { return backlog_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void applySelectedProvider();
    void tabChosen(Event& e);
    void bundlesChanged();
    void providerChanged();
    void feedPages();
    void showPages();
    void placePage(const std::shared_ptr<platform::UIComponent>& page, const char* name);
    void stateEntered();
    void listenToPaymentClosed();

    std::shared_ptr<BillingProxy> proxy_;
    std::weak_ptr<const IBillingViewHost> host_;
    Text loadingText_;
    std::deque<Text> backlog_;
    bool created_ = false;
    // The state whose page shows (the state before "hideAd" while the advert is hidden).
    Text pageState_;

    StandardViewPtr teaserView_;
    MobileViewPtr mobileView_;
    DebugViewPtr debugView_;
    DirectPayPerLinkViewPtr directView_;
    SMSViewPtr smsView_;
    PayPerCallViewPtr payPerCallView_;
    BillingToggleButtonBarPtr bar_;
    std::shared_ptr<platform::Canvas> contentCanvas_;
    AdvertisementComponentPtr adComp_;
    std::shared_ptr<platform::Label> headline_;
    std::shared_ptr<CenteredPreloaderWithText> preloader_;
    std::shared_ptr<LazyQueuedImage> lockIcon_;
    std::shared_ptr<TextWithPseudoSelectorsInHTML> securePaymentText_;
    std::shared_ptr<uikit::CloseButton> closeButton_;

    Subscription proxySelected_;
    Subscription proxyBundles_;
    Subscription providerFlags_;
    Subscription showing_;
    Subscription bridgeListener_;
    Subscription removedFromStage_;
    std::vector<Subscription> listeners_;
};

using BillingWindowPtr = std::shared_ptr<BillingWindow>;

}  // namespace kalvo::billing
