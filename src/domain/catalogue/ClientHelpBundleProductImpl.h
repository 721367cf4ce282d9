#pragma once

#include "domain/catalogue/ProductFamily.h"

namespace kalvo {

// The client class of help bundles: the family's tag map and unset type, and a price whose amounts are
// the record's own price, dimesPrice and groupCoinsPrice.
class ClientHelpBundleProductImpl : public TypedProductFamily<ClientHelpBundleProduct, UndeclaredDefaults> {
public:
    ClientHelpBundleProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
