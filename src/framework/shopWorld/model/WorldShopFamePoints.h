#pragma once

#include <string_view>

namespace kalvo {

class IProduct;
class ShopProxy;

// The fame points both world shops show for a selected product.
struct WorldShopFamePoints {
    // Per coin; per dime through the coins a dime is worth (cut to whole coins); none for group coins.
    static double forPrice(std::string_view currency, double price, double coinsFamePoints, double dimesValueFactor);
    // Into the model: the bonus of "bonusFp", the fame points of the product's price, and the
    // prices of the two other currencies cleared.
    static void apply(ShopProxy& model, IProduct& product);
};

}  // namespace kalvo
