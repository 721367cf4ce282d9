#pragma once

// IProduct and IClientTypedProduct are generated from the fields of Product and
// ClientInteractionProduct.
#include "domain/catalogue/Catalogue.api.h"

namespace kalvo {

// Marker of a product's implementation object: what a product's productImpl refers to (a room, an
// object component, a background tile, an avatar component, a pet configuration, pet food).
class IProductImpl {
public:
    virtual ~IProductImpl() = default;
};

// Marker of a product that has no implementation object (the typed client products).
class IProductWithoutImpl {
public:
    virtual ~IProductWithoutImpl() = default;
};

}  // namespace kalvo
