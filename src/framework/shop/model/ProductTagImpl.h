#pragma once

#include <memory>
#include <string_view>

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

    // A tag of the client's own (a shop filter): name and type in lower case, identified by
    // "type:name". The name comes first.
    static std::shared_ptr<ProductTag> createProductTag(std::string_view name, std::string_view type);
    // The tag of a text "type:name" (pieces after the second ":" are ignored); throws Error
    // "tagstring must be of format tagType:tagName" for a text without ":".
    static std::shared_ptr<ProductTag> createProductTagFromString(std::string_view text);

private:
    mutable Text derivedIdentifier_;  // what identifier last answered for a tag sent without one
};

}  // namespace kalvo
