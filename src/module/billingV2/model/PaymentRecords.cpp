/*
 * Gives bindings and scripts reflective access to the plain records for SMS bundles, bundles by
 * country, countries and pay-per-call countries. Each class has a property table of getters and
 * optional setters, and its class info ties that table to the info of its base class. The text
 * fields share two templates, while numbers, flags and objects use small lambdas and can only be
 * read this way. Writes go straight into the fields and send no change event.
 */
#include "module/billingV2/model/PaymentRecords.h"

namespace kalvo::billing {

namespace {

// Reflective access to a field of a record: what bindings, keyed collections and scripts read.
template <class C, Text C::*field>
Value readText(const Object& o) {
    // The field is a template argument, so each instance is an ordinary function that fits a plain
    // function pointer in the tables. The cast is unchecked: the object must be a C.
    return Value(static_cast<const C&>(o).*field);
}
template <class C, Text C::*field>
void writeText(Object& o, const Value& v) {
    // A value that is not text resets the field to a default Text; numbers are not converted.
    static_cast<C&>(o).*field = v.isText() ? v.asText() : Text{};
}

// Turns an empty pointer into an explicit null value, so a reader sees null and not an object
// value with nothing in it.
Value objectOrNull(const std::shared_ptr<Object>& object) {
    return object ? Value(object) : Value::null();
}

// bundleNumber and isOtherCountry have a null setter, so they can be set only through the C++
// fields and not by reflection.
const PropertyInfo kSmsProperties[] = {
    {"linkToOpen", "text", false, &readText<CoinsBundleSMS, &CoinsBundleSMS::linkToOpen>,
     &writeText<CoinsBundleSMS, &CoinsBundleSMS::linkToOpen>},
    {"sendToNumber", "text", false, &readText<CoinsBundleSMS, &CoinsBundleSMS::sendToNumber>,
     &writeText<CoinsBundleSMS, &CoinsBundleSMS::sendToNumber>},
    {"smsPrice", "text", false, &readText<CoinsBundleSMS, &CoinsBundleSMS::smsPrice>,
     &writeText<CoinsBundleSMS, &CoinsBundleSMS::smsPrice>},
    {"bundleNumber", "int", false,
     [](const Object& o) { return Value(static_cast<const CoinsBundleSMS&>(o).bundleNumber); }, nullptr},
    {"billingHint", "text", false, &readText<CoinsBundleSMS, &CoinsBundleSMS::billingHint>,
     &writeText<CoinsBundleSMS, &CoinsBundleSMS::billingHint>},
    {"teaserHint", "text", false, &readText<CoinsBundleSMS, &CoinsBundleSMS::teaserHint>,
     &writeText<CoinsBundleSMS, &CoinsBundleSMS::teaserHint>},
    {"isOtherCountry", "flag", false,
     [](const Object& o) { return Value(static_cast<const CoinsBundleSMS&>(o).isOtherCountry); }, nullptr},
};

// The list itself cannot be replaced through reflection, only read.
const PropertyInfo kCountryBundlesProperties[] = {
    {"countryCode", "text", false, &readText<CountryBundles, &CountryBundles::countryCode>,
     &writeText<CountryBundles, &CountryBundles::countryCode>},
    {"bundles", "observableList", false,
     [](const Object& o) { return Value(std::shared_ptr<Object>(static_cast<const CountryBundles&>(o).bundles)); },
     nullptr},
};

const PropertyInfo kCountryProperties[] = {
    {"countryCode", "text", false, &readText<MCountry, &MCountry::countryCode>,
     &writeText<MCountry, &MCountry::countryCode>},
    {"countryName", "text", false, &readText<MCountry, &MCountry::countryName>,
     &writeText<MCountry, &MCountry::countryName>},
};

// Lists only what this class adds; countryCode and countryName are described in the table of its
// base, MCountry.
const PropertyInfo kPayPerCallProperties[] = {
    {"coinBundle", "CoinsBundlePayByCall", false,
     [](const Object& o) { return objectOrNull(static_cast<const PayPerCallCountry&>(o).coinBundle); }, nullptr},
};

}  // namespace

// Takes over just the id and the currency code. Whatever else the source bundle holds is not
// copied, and the SMS fields keep their initial values until the caller fills them.
CoinsBundleSMS::CoinsBundleSMS(const CoinsBundleAbstract& from) {
    setId(from.id());
    setCurrencyCode(from.currencyCode());
}

// Class infos written by hand: their property tables are code.
const ClassInfo& CoinsBundleSMS::classInfoStatic() {
    // Created on the first call and kept for the whole run, so the reference returned and the base
    // pointer inside stay valid.
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.billingV2.model::CoinsBundleSMS",
                                 .base = &CoinsBundleAbstract::classInfoStatic(),
                                 .properties = kSmsProperties});
    return info;
}

const ClassInfo& CountryBundles::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.billingV2.model::CountryBundles",
                                 .base = &Object::classInfoStatic(),
                                 .properties = kCountryBundlesProperties});
    return info;
}

const ClassInfo& MCountry::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.billingV2.model::MCountry",
                                 .base = &Object::classInfoStatic(),
                                 .properties = kCountryProperties});
    return info;
}

// The base must remain MCountry and not Object, or the two country fields would drop out of the
// described properties of this class.
const ClassInfo& PayPerCallCountry::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.billingV2.model::PayPerCallCountry",
                                 .base = &MCountry::classInfoStatic(),
                                 .properties = kPayPerCallProperties});
    return info;
}

}  // namespace kalvo::billing
