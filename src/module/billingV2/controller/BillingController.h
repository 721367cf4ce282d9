#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class CoinsBundleAbstract;
class ICommonLinkInfo;
}  // namespace kalvo

namespace kalvo::billing {

class BillingProxy;
class PaymentProvider;

// The member "BillingController" of "com.kalvo::Billing": builds the user's method list, loads the
// bundles of a selected method (from "PaymentService", from the locale for SMS, from the app
// store) into the model's cache, and hands a payment to the page, the desktop web view, a browser
// window or the social network's dialog. It never changes a balance: coins come from the server.
class BillingController : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "BillingController";
    static constexpr std::string_view SERVICE = "PaymentService";
    static constexpr std::string_view FACEBOOK_CREDITS_OPERATION = "getCoinsBundlesForFacebookCredits";
    static constexpr std::string_view OVERLAY_PATH = "/kalvo-web/overlay/overlay.do";
    // The notice on the right of withdrawal for users in Austria, on the operator's German site.
    static constexpr std::string_view WITHDRAWAL_NOTICE_URL =
        "//www.kalvo.de/hinweis-auf-ruecktrittsrecht-fuer-die-nutzung-in-oesterreich";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    // Takes the context's model when the declaration has not handed it one.
    void initialize() override;
    void dispose() override;

    std::shared_ptr<BillingProxy> billingProxy;

    // The user's methods, once: the social network's own model on its canvas page.
    void initializeModel();
    // Selects the provider and, with load, shows its bundles, loading them when not cached.
    void setProvider(std::shared_ptr<PaymentProvider> provider, bool load);
    void doPayment(std::shared_ptr<PaymentProvider> provider, std::shared_ptr<CoinsBundleAbstract> bundle);
    // The terms and conditions, and the notice on the right of withdrawal, in the page's overlay.
    void openAGB();
    void openBack();

    // "/Payment/<method>", and for a paid bundle "/Payment/<method>/Tab/<id>".
    static Text analyticsPage(std::string_view paymentMethod, std::optional<int32_t> bundleId = std::nullopt);
    // The digits of a shown price read as one number: "2,00 €" gives 200; none gives 0.
    static uint32_t priceDigits(std::string_view shown);

private:
    std::shared_ptr<ICommonLinkInfo> commonLinks() const;
    void requestBundles(const std::shared_ptr<PaymentProvider>& provider);
    void bundlesArrived(const std::shared_ptr<PaymentProvider>& provider, const Value& reply);
    void buildSmsBundles();
    void requestStoreProducts(const std::shared_ptr<PaymentProvider>& provider);
    void storeAnswered(bool failed, const Value& products);
    void leaveFullScreen();
    void track(const Text& page);
    void openOverlay(std::string_view target);
    // A path of the own site made absolute against the common links' base address.
    Text absolute(const Text& address) const;
    void openOutside(const PaymentProvider& provider, const Text& address);

    // The store method whose products are being asked for.
    Text storeMethod_;
};

}  // namespace kalvo::billing
