/*
 * Builds the price from the record's three amounts through the family's priceFor.
 */
#include "domain/catalogue/ClientInteractionProductImpl.h"

namespace kalvo {

std::shared_ptr<ProductPrice> ClientInteractionProductImpl::getProductprice() {
    return priceFor(price(), dimesPrice(), groupCoinsPrice());
}

}  // namespace kalvo
