/*
 * Turns a product's price into the fame points the shop shows and writes them, with the bonus,
 * into the shop model. The calculation is a pure function of currency, price and two factors. The
 * step that fills the model reads the product, clears the prices of the currencies not in use and
 * supplies the factors from the current shop settings.
 */
#include "framework/shopWorld/model/WorldShopFamePoints.h"

#include <cmath>

#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopValueSettings.h"
#include "platform/value/Coerce.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

// Dimes are cut to whole coins before the points are counted, so a fraction of a coin earns
// nothing: 5 dimes at a factor of 0.5 are 2.5 coins, cut to 2, and at 10 points per coin give 20,
// not 25.
double WorldShopFamePoints::forPrice(std::string_view currency, double price, double coinsFamePoints,
                                     double dimesValueFactor) {
    if (currency == ProductCurrency::COINS_VALUE) return price * coinsFamePoints;
    if (currency == ProductCurrency::DIMES_VALUE) return std::trunc(price * dimesValueFactor) * coinsFamePoints;
    return 0;
}

void WorldShopFamePoints::apply(ShopProxy& model, IProduct& product) {
    const Value bonus = ProductUtils::getAttributeValue(&product, "bonusFp");
    const bool hasBonus = !bonus.isNullish() && !(bonus.isText() && bonus.asText().empty());
    // A missing or empty bonus is written as 0, so the bonus of the product selected before does
    // not stay in the model.
    model.setFamePointBonus(hasBonus ? platform::toUint32(bonus) : 0);
    auto price = product.getProductprice();
    const std::string_view currency = price && price->currency() ? price->currency()->val().view() : "";
    // The framework set the price of the product's own currency; the two others are cleared.
    if (currency == ProductCurrency::COINS_VALUE) {
        model.setCurrentDimesPrice(0);
        model.setCurrentGroupCoinsPrice(0);
    } else if (currency == ProductCurrency::DIMES_VALUE) {
        model.setCurrentPrice(0);
        model.setCurrentGroupCoinsPrice(0);
    } else if (currency == ProductCurrency::GROUP_COINS_VALUE) {
        model.setCurrentPrice(0);
        model.setCurrentDimesPrice(0);
    }
    const auto& values = ShopValueSettings::current();
    // A product without a price counts as 0 and so earns 0 points, whatever its currency.
    model.setFamePoints(
        forPrice(currency, price ? price->price() : 0, values.COINS_FAMEPOINTS, values.DIMES_VALUE_FACTOR));
}

}  // namespace kalvo
