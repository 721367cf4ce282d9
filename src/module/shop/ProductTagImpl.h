#pragma once

#include "domain/catalogue/Catalogue.gen.h"

namespace kalvo {

// The client class of product tags: every tag has an identifier, also when the server sent none,
// so a product's tags can always be keyed by it.
class ProductTagImpl : public ProductTag {
public:
    ProductTagImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The identifier sent when it is set and not empty; otherwise the type's name, ":" and the
    // tag's name, as they are. Writing stores the identifier to send.
    const Text& identifier() const override;

    Text toString() const override { return identifier(); }

private:
    mutable Text derivedIdentifier_;  // what identifier last answered for a tag sent without one
};

}  // namespace kalvo
