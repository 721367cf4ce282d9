#include "framework/shop/view/PriceLabel.h"

#include <string>

#include "domain/catalogue/Catalogue.gen.h"
#include "platform/value/Coerce.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

constexpr EnglishText kEnglish[] = {
    {"shop", "priceFree", PriceLabel::FREE_TEXT},
    {"shop", "priceCoins", "{0} Coins"},
    {"shop", "priceDimes", "{0} Dimes"},
    {"shop", "priceGroupCoins", "{0} Group coins"},
};

}  // namespace

PriceLabel::PriceLabel() = default;

Text PriceLabel::priceText(const ProductPrice* price) {
    if (!price) return Text("");
    if (price->isFree()) return localeText("shop", "priceFree", {}, kEnglish);
    const std::string_view currency = price->currency() ? price->currency()->val().view() : "COINS";
    const char* key = currency == ProductCurrency::DIMES_VALUE         ? "priceDimes"
                      : currency == ProductCurrency::GROUP_COINS_VALUE ? "priceGroupCoins"
                                                                       : "priceCoins";
    const Value amount(price->price());
    return localeText("shop", key, Args(&amount, 1), kEnglish);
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
    if (text().empty()) {
        setMeasuredWidth(0);
        setMeasuredHeight(0);
        return;
    }
    setMeasuredWidth(measuredWidth() + left + right);
    setMeasuredHeight(measuredHeight() + top + bottom);
}

}  // namespace kalvo
