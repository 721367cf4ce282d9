#pragma once

#include <cstdint>
#include <memory>

#include "domain/Shared.gen.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo::billing {

// One SMS bundle of a country, read from the locale. It starts from another bundle, whose id and
// currency it takes; coins and price are set by whoever reads the locale.
class CoinsBundleSMS : public CoinsBundleAbstract {
public:
    explicit CoinsBundleSMS(const CoinsBundleAbstract& from);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The page that takes the payment, or none when the SMS goes to sendToNumber.
    Text linkToOpen;
    Text sendToNumber;
    // False when the locale gave no coin count that reads as a number: the coins are not a
    // number (coins() holds 0 then).
    bool coinsKnown = true;
    // The price as shown, with its currency.
    Text smsPrice;
    int32_t bundleNumber = 0;
    Text billingHint;
    Text teaserHint;
    // A bundle of the countries without SMS payment of their own.
    bool isOtherCountry = false;
};

// The SMS bundles of one country.
class CountryBundles : public Object {
public:
    explicit CountryBundles(Text countryCode) : countryCode(std::move(countryCode)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text countryCode;
    // CoinsBundleSMS records, empty at creation.
    const std::shared_ptr<ArrayCollection> bundles = std::make_shared<ArrayCollection>();
};

// A country of the SMS and pay-per-call pages' choosers, with its name in the locale.
class MCountry : public Object {
public:
    MCountry(Text countryCode, Text countryName)
        : countryCode(std::move(countryCode)), countryName(std::move(countryName)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text countryCode;
    Text countryName;
};

// A country of the pay-per-call page, with its pay-per-call bundle.
class PayPerCallCountry : public MCountry {
public:
    PayPerCallCountry(Text countryCode, Text countryName, std::shared_ptr<CoinsBundlePayByCall> coinBundle)
        : MCountry(std::move(countryCode), std::move(countryName)), coinBundle(std::move(coinBundle)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<CoinsBundlePayByCall> coinBundle;
};

}  // namespace kalvo::billing
