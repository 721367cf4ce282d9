#pragma once

#include "domain/catalogue/ProductFamily.h"

namespace kalvo {

// The client class of appearance-effect products: the family's tag map and unset type, and a price whose amounts are
// the record's own price, dimesPrice and groupCoinsPrice.
class ClientAppearanceProductImpl : public TypedProductFamily<ClientAppearanceProduct> {
public:
    ClientAppearanceProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
