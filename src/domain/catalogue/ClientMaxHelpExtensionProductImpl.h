#pragma once

#include "domain/catalogue/ProductFamily.h"

namespace kalvo {

// The client class of products that raise the help maximum: the family's tag map and unset type, and a price whose
// amounts are the record's own price, dimesPrice and groupCoinsPrice.
class ClientMaxHelpExtensionProductImpl : public TypedProductFamily<ClientMaxHelpExtensionProduct, UndeclaredDefaults> {
public:
    ClientMaxHelpExtensionProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
