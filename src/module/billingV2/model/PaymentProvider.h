#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/value/Value.h"

namespace kalvo {
class FirebaseWebDimensions;
}

namespace kalvo::billing {

// One way of paying for coins: which operation of "PaymentService" lists its bundles, which
// address the payment opens ("{0}" stands for the id of the bundle paid) and how large the desktop
// web view is. An event source, so that views can follow its observable fields.
class PaymentProvider : public platform::EventDispatcher {
public:
    // The text in a payment address that the id of the bundle paid replaces.
    static constexpr std::string_view BUNDLE_ID_PLACEHOLDER = "{0}";

    explicit PaymentProvider(Text paymentMethod);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Observable: a change dispatches a property-change event named after the field.
    const Text& paymentMethod() const { return paymentMethod_; }
    void setPaymentMethod(Text value);
    const Text& bundleRequestMethodName() const { return bundleRequestMethodName_; }
    void setBundleRequestMethodName(Text value) { bundleRequestMethodName_ = std::move(value); }
    const Text& paymentURL() const { return paymentURL_; }
    void setPaymentURL(Text value) { paymentURL_ = std::move(value); }
    // Observable: set when the app store failed to give products.
    bool hasLoadingError() const { return hasLoadingError_; }
    void setHasLoadingError(bool value);
    const std::shared_ptr<const FirebaseWebDimensions>& webDimensions() const { return webDimensions_; }
    void setWebDimensions(std::shared_ptr<const FirebaseWebDimensions> value) { webDimensions_ = std::move(value); }

    // A method with a bundle request name shows bundles and loads them when selected; one without
    // is paid directly.
    bool hasBundles() const { return !bundleRequestMethodName_.isNull() && !bundleRequestMethodName_.empty(); }

    // The address that paying opens: paymentURL with the bundle's decimal id for "{0}". None when
    // there is no address, when the method pays bundles and none is given (an address must never
    // carry "{0}" to the provider), and when the result is not an http or https address; a
    // site-relative path ("/..." on the operator's own site) only where the caller allows it.
    std::optional<Text> addressFor(std::optional<int32_t> bundleId, bool allowSiteRelative = false) const;

    // An absolute http or https address, or with allowSiteRelative a path of the own site.
    static bool isOpenableAddress(std::string_view address, bool allowSiteRelative);

private:
    void changed(std::string_view property, Value oldValue, Value newValue);

    Text paymentMethod_;
    Text bundleRequestMethodName_;
    Text paymentURL_;
    bool hasLoadingError_ = false;
    std::shared_ptr<const FirebaseWebDimensions> webDimensions_;
};

// A method paid through the social network's own payment dialog: facebookParam holds the named
// values handed to the page's payment functions, or none.
class PaymentProviderFacebook : public PaymentProvider {
public:
    using PaymentProvider::PaymentProvider;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<Object>& facebookParam() const { return facebookParam_; }
    void setFacebookParam(std::shared_ptr<Object> value) { facebookParam_ = std::move(value); }

private:
    std::shared_ptr<Object> facebookParam_;
};

}  // namespace kalvo::billing
