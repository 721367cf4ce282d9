/*
 * Implements the payment record: change events for its observable fields, reflective access for
 * bindings and scripts, and the step that turns a stored address template into one that may be
 * opened. Reflective writes go through the same setters as direct calls, so both announce changes
 * alike. addressFor fills in the bundle id first and lets isOpenableAddress judge the finished
 * text. The Facebook variant adds one readable property and inherits the rest through its base
 * class info.
 */
#include "module/billingV2/model/PaymentProvider.h"

#include <string>

#include "core/external/FirebaseWebDimensions.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/host/PageHost.h"

namespace kalvo::billing {

namespace {

// The cast is unchecked: the accessors below may only be given a PaymentProvider or a class
// derived from it.
const PaymentProvider& provider(const Object& o) {
    return static_cast<const PaymentProvider&>(o);
}
PaymentProvider& provider(Object& o) {
    return static_cast<PaymentProvider&>(o);
}
// A value that is not text is written as a default Text instead of being converted. The flag
// setter below is as strict: anything but a true bool becomes false.
Text textOf(const Value& v) {
    return v.isText() ? v.asText() : Text{};
}
Value objectOrNull(std::shared_ptr<Object> object) {
    return object ? Value(std::move(object)) : Value::null();
}

// What views bind to and scripts read; the observable fields announce their changes.
const PropertyInfo kProviderProperties[] = {
    {"paymentMethod", "text", false, [](const Object& o) { return Value(provider(o).paymentMethod()); },
     [](Object& o, const Value& v) { provider(o).setPaymentMethod(textOf(v)); }},
    {"bundleRequestMethodName", "text", false,
     [](const Object& o) { return Value(provider(o).bundleRequestMethodName()); },
     [](Object& o, const Value& v) { provider(o).setBundleRequestMethodName(textOf(v)); }},
    {"paymentURL", "text", false, [](const Object& o) { return Value(provider(o).paymentURL()); },
     [](Object& o, const Value& v) { provider(o).setPaymentURL(textOf(v)); }},
    {"hasLoadingError", "flag", false, [](const Object& o) { return Value(provider(o).hasLoadingError()); },
     [](Object& o, const Value& v) { provider(o).setHasLoadingError(v.isBool() && v.asBool()); }},
    {"webDimensions", "FirebaseWebDimensions", false,
     [](const Object& o) {
         return objectOrNull(std::const_pointer_cast<FirebaseWebDimensions>(provider(o).webDimensions()));
     },
     nullptr},
};

const PropertyInfo kFacebookProperties[] = {
    {"facebookParam", "Object", false,
     [](const Object& o) { return objectOrNull(static_cast<const PaymentProviderFacebook&>(o).facebookParam()); },
     nullptr},
};

}  // namespace

// Class infos written by hand: their property tables are code, and the server model has a class
// of this name already.
const ClassInfo& PaymentProvider::classInfoStatic() {
    // Built on the first call and kept until the program ends, so the base info exists before this
    // one refers to it.
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.billingV2.model::PaymentProvider",
                                 .base = &platform::EventDispatcher::classInfoStatic(),
                                 .properties = kProviderProperties});
    return info;
}

const ClassInfo& PaymentProviderFacebook::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.billingV2.model::PaymentProviderFacebook",
                                 .base = &PaymentProvider::classInfoStatic(),
                                 .properties = kFacebookProperties});
    return info;
}

// The standard payment size is set here, so webDimensions is null only after a caller has set it
// to null.
PaymentProvider::PaymentProvider(Text paymentMethod)
    : paymentMethod_(std::move(paymentMethod)), webDimensions_(FixedFirebaseWebDimensions::PAYMENT()) {}

void PaymentProvider::setPaymentMethod(Text value) {
    // Nullness is compared as well as content, so going from null to empty text still counts as a
    // change. Writing the same value again sends no event, which stops two bindings from answering
    // each other endlessly.
    if (value == paymentMethod_ && value.isNull() == paymentMethod_.isNull()) return;
    // The old value must be saved before the move overwrites the field; the event goes out last,
    // so listeners already read the new value.
    Value old(paymentMethod_);
    paymentMethod_ = std::move(value);
    changed("paymentMethod", std::move(old), Value(paymentMethod_));
}

void PaymentProvider::setHasLoadingError(bool value) {
    if (value == hasLoadingError_) return;
    hasLoadingError_ = value;
    // A bool that differs from the new value can only have been its opposite, so !value is the old
    // one.
    changed("hasLoadingError", Value(!value), Value(value));
}

void PaymentProvider::changed(std::string_view property, Value oldValue, Value newValue) {
    dispatchEvent(
        PropertyChangeEvent::createUpdateEvent(this, Text(property), std::move(oldValue), std::move(newValue)));
}

bool PaymentProvider::isOpenableAddress(std::string_view address, bool allowSiteRelative) {
    if (platform::PageHost::isWebAddress(address)) return true;
    // From here on only site-relative paths are considered, for instance "/pay?id=7". A lone "/"
    // is too short and is refused.
    if (!allowSiteRelative) return false;
    // "//host/..." names another host under the page's scheme: not a path of the own site.
    if (address.size() < 2 || address[0] != '/' || address[1] == '/' || address[1] == '\\') return false;
    // Browsers drop tabs and line breaks when they parse an address, so a slash, a tab and a slash
    // would turn into "//". The cast keeps UTF-8 bytes from 0x80 up from counting as negative, and
    // so as control characters, where char is signed.
    for (char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

std::optional<Text> PaymentProvider::addressFor(std::optional<int32_t> bundleId, bool allowSiteRelative) const {
    if (paymentURL_.isNull() || paymentURL_.empty()) return std::nullopt;
    std::string address = paymentURL_.str();
    const auto at = address.find(BUNDLE_ID_PLACEHOLDER);
    if (!bundleId) {
        // A placeholder in the address demands an id even when the method lists no bundles, as
        // with daopay and mopay.
        if (hasBundles() || at != std::string::npos) return std::nullopt;
    } else {
        const std::string id = std::to_string(*bundleId);
        // Replaces every placeholder: with id 42, "?coinsBundleId={0}" becomes
        // "?coinsBundleId=42". The search goes on behind the inserted digits. An address without a
        // placeholder stays as it is, and the id is then unused.
        for (auto pos = at; pos != std::string::npos; pos = address.find(BUNDLE_ID_PLACEHOLDER, pos + id.size()))
            address.replace(pos, BUNDLE_ID_PLACEHOLDER.size(), id);
    }
    // Checked after the replacement, so the text that is judged is exactly the text returned.
    if (!isOpenableAddress(address, allowSiteRelative)) return std::nullopt;
    return Text(address);
}

}  // namespace kalvo::billing
