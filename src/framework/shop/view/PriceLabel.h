#pragma once

#include <memory>

#include "platform/ui/controls/Label.h"

namespace kalvo {

class ProductPrice;

// A product's price with its currency ("120 Coins", "5 Dimes", "3 Group coins"), or "Free".
// It measures itself from its text and the padding styles; with no price it shows nothing.
class PriceLabel : public platform::Label {
public:
    PriceLabel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ProductPrice>& productPrice() const { return productPrice_; }
    void setProductPrice(std::shared_ptr<ProductPrice> price);
    // The text for a price as the label shows it.
    static Text priceText(const ProductPrice* price);

protected:
    void measure() override;

private:
    std::shared_ptr<ProductPrice> productPrice_;
};

}  // namespace kalvo
