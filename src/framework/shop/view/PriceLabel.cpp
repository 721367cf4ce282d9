/*
 * Turns a product's price into one localized text and sizes the label around it. Setting a price
 * stores it, rewrites the text through the static priceText and asks for a new measurement, which
 * later adds the padding styles to the text's own size.
 */
#include "framework/shop/view/PriceLabel.h"

#include <string>

#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/Shop.texts.h"
#include "platform/value/Coerce.h"

namespace kalvo {

PriceLabel::PriceLabel() = default;

Text PriceLabel::priceText(const ProductPrice* price) {
    if (!price) return Text("");
    if (price->isFree()) return texts::shop::priceFree();
    // A price without a currency counts as coins, and so does a currency value that is neither
    // dimes nor group coins.
    const std::string_view currency = price->currency() ? price->currency()->val().view() : "COINS";
    const auto& text = currency == ProductCurrency::DIMES_VALUE         ? texts::shop::priceDimes
                       : currency == ProductCurrency::GROUP_COINS_VALUE ? texts::shop::priceGroupCoins
                                                                        : texts::shop::priceCoins;
    return text(price->price());
}

void PriceLabel::setProductPrice(std::shared_ptr<ProductPrice> price) {
    productPrice_ = std::move(price);
    setText(priceText(productPrice_.get()));
    invalidateSize();
}

void PriceLabel::measure() {
    Label::measure();
    // The padding styles widen the text's own size.
    const double left = getStyleNumber("paddingLeft", 0), right = getStyleNumber("paddingRight", 0);
    const double top = getStyleNumber("paddingTop", 0), bottom = getStyleNumber("paddingBottom", 0);
    // An empty text, as a null price gives, takes no room at all: the padding is dropped with it.
    if (text().empty()) {
        setMeasuredWidth(0);
        setMeasuredHeight(0);
        return;
    }
    setMeasuredWidth(measuredWidth() + left + right);
    setMeasuredHeight(measuredHeight() + top + bottom);
}

}  // namespace kalvo
