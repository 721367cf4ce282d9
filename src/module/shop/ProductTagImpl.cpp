/*
 * Answers a tag's own identifier or, when that is null or empty, a key built from its type and
 * name.
 */
#include "module/shop/ProductTagImpl.h"

#include "domain/catalogue/ProductRules.h"

namespace kalvo {

const Text& ProductTagImpl::identifier() const {
    const Text& sent = ProductTag::identifier();
    if (!sent.isNull() && !sent.empty()) return sent;
    // ProductRules::tagIdentifier reads identifier() itself, so the key is formed here.
    const auto& kind = type();
    const Text kindName = kind ? kind->name() : Text();
    // The key is kept in a member because a reference is returned; the next such call overwrites
    // it.
    derivedIdentifier_ = ProductRules::tagKey(kindName.isNull() ? std::string_view("null") : kindName.view(),
                                              name().isNull() ? std::string_view("null") : name().view());
    return derivedIdentifier_;
}

}  // namespace kalvo
