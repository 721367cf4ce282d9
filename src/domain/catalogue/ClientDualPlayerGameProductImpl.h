#pragma once

#include "domain/catalogue/ProductFamily.h"

namespace kalvo {

// The client class of two-player game products: the family's tag map and unset type, and a price whose amounts are
// the record's own price, dimesPrice and groupCoinsPrice.
class ClientDualPlayerGameProductImpl : public TypedProductFamily<ClientDualPlayerGameProduct> {
public:
    ClientDualPlayerGameProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
