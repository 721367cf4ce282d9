#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "module/billingV2/model/IPaymentCountryModel.h"
#include "platform/value/Value.h"

namespace kalvo {
class ICommonLinkInfo;
}

namespace kalvo::billing {

// What decides a user's payment methods, read once when the model is made.
struct PaymentUserSettings {
    // The payment country: the current country, else the registered one, else "US".
    Text paymentCountry;
    // The own profile's edition tag and its current country as the profile says.
    Text profileAffiliate;
    Text currentCountry;
    int32_t currentDomain = 0;
    // The client's partner edition.
    Text clientEdition;
    bool mobile = false;
    bool iphone = false;
    bool facebookConnected = false;
    std::shared_ptr<ICommonLinkInfo> commonLinks;

    // The settings of the signed-on user in the running client: profile cache, user, resource
    // manager, feature switches, device and the Facebook controller.
    static PaymentUserSettings ofClient();
};

// The payment methods by platform, partner edition and payment country.
class PaymentCountryModel : public IPaymentCountryModel {
public:
    // The domain of the fenlo edition, where PayPal is not offered to users in Turkey.
    static constexpr int32_t FENLO_DOMAIN = 11;

    explicit PaymentCountryModel(PaymentUserSettings settings);

    // The countries where SMS payment is offered, in order.
    static std::span<const std::string_view> countriesSmsAvailable();

    std::shared_ptr<ArrayCollection> getPaymentMethodsForUser() override;

    // The identifiers of getPaymentMethodsForUser, in order.
    std::vector<std::string_view> paymentMethodsForUser() const;

private:
    struct Special {
        std::string_view method;
        std::span<const std::string_view> countries;
    };

    bool holds(std::span<const std::string_view> countries) const;
    std::vector<std::string_view> composed() const;
    void filter(std::vector<std::string_view>& methods) const;

    PaymentUserSettings settings_;
    std::vector<Special> specialMethods_;
    std::vector<Special> specialMethodsWithLink_;
    std::vector<std::string_view> mobileList_;
};

// On a Facebook canvas page the social network's own payment is the one method.
class PaymentCountryModelFacebook : public IPaymentCountryModel {
public:
    explicit PaymentCountryModelFacebook(std::shared_ptr<ICommonLinkInfo> commonLinks)
        : commonLinks_(std::move(commonLinks)) {}

    std::shared_ptr<ArrayCollection> getPaymentMethodsForUser() override;

private:
    std::shared_ptr<ICommonLinkInfo> commonLinks_;
};

}  // namespace kalvo::billing
