#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "module/billingV2/view/IBillingViewHost.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class CoinsBundlePayByCall;
}  // namespace kalvo

namespace kalvo::billing {

class BillingController;
class BillingProxy;
class BillingWindow;

// The member "BillingMediator" of "com.kalvo::Billing", the client's one entry into buying coins:
// it decides between the payment window and the operator's payment wall, shows and closes the
// window, reports the outcome to the caller and relays the window's requests to the controller.
//
// Paid only when the server says so: only topUp closes as charged. The two callbacks belong to
// a window opened by showBillingScreen and are dropped once one has run; closing a window that
// is not on screen (every room start does) calls none.
class BillingMediator : public Mediator, public IBilling, public IBillingViewHost {
public:
    static constexpr std::string_view NAME = "BillingMediator";
    static constexpr const char* HIDE_VIDEO_CONTENT = "hideVideoContent";
    static constexpr const char* SHOW_VIDEO_CONTENT = "showVideoContent";
    static constexpr const char* HIDE_AD_STATE = "hideAd";
    static constexpr const char* CLOSE_PAYMENT = "closePayment";
    static constexpr const char* ORDER_COINS = "client_orderCoins";
    // The partner page that may call back into the client.
    static constexpr std::string_view CLIENT_PAGE = "/kalvo-web/client.htm";

    BillingMediator();
    ~BillingMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBilling::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IBilling
    void closeBillingScreen(std::shared_ptr<platform::CloseEvent> event = nullptr, bool topUp = false) override;
    void showBillingScreen(std::shared_ptr<Function> onCharge = nullptr,
                           std::shared_ptr<Function> onClose = nullptr) override;
    void openPaymentMethod(Text paymentMethod) override;
    void topUp() override;
    void showPreloaderWithText(Text text) override;
    void hidePreloaderWithText() override;
    void addLog(Text text) override;

    // --- IBillingViewHost: the window's and its pages' user and edition
    std::shared_ptr<IUserData> authUser() const override;
    Text affiliate() const override;

    const std::shared_ptr<BillingController>& modelController() const { return modelController_; }
    // Storing a controller makes it build the method list at once.
    void setModelController(std::shared_ptr<BillingController> controller);
    const std::shared_ptr<BillingProxy>& billingProxy() const { return billingProxy_; }
    // A different model goes to the window as well.
    void setBillingProxy(std::shared_ptr<BillingProxy> proxy);

    const std::shared_ptr<BillingWindow>& window() const { return window_; }
    // The window is on screen.
    bool windowShown() const;
    // Whether the purchase happens in the window (else on the payment wall) for this user.
    static bool usesWindow();

private:
    void openPaymentWall();
    void selectFirstProvider();
    void selectProvider(const std::shared_ptr<class PaymentProvider>& provider);
    void onProviderSelected(platform::Event& event);
    void onDoPayment(platform::Event& event);
    // The PIN a bundle paid by phone asks for, from the server to the page.
    void onPinRequested(platform::Event& event);
    void pinAnswered(const std::shared_ptr<CoinsBundlePayByCall>& bundle, const Value& reply);
    void pinFaulted(const Value& info);
    void onWindowClose(platform::Event& event);
    void hideVideoContent();
    void showVideoContent();
    void offerPageCallback();

    std::shared_ptr<BillingWindow> window_;
    std::shared_ptr<BillingController> modelController_;
    std::shared_ptr<BillingProxy> billingProxy_;
    std::shared_ptr<Function> onCharge_;
    std::shared_ptr<Function> onClose_;
    bool closing_ = false;
    Text stateBeforeHideAd_;
    bool adHidden_ = false;
    std::vector<Subscription> listening_;
    Subscription closePayment_;
};

}  // namespace kalvo::billing
