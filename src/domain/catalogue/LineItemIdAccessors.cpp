/*
 * Keeps a line item's id and tag in its LineItemId key: the getters leave a missing key missing,
 * while the setters first store a new one and then write through itemId().
 */
#include "domain/catalogue/LineItemIdAccessors.h"

#include "domain/catalogue/Catalogue.gen.h"

namespace kalvo {

int32_t LineItemIdAccessors::id() const {
    const auto& key = itemId();
    return key ? key->id() : -1;
}

void LineItemIdAccessors::setId(int32_t value) {
    if (!itemId()) setItemId(std::make_shared<LineItemId>());
    itemId()->setId(value);
}

Text LineItemIdAccessors::tag() const {
    const auto& key = itemId();
    return key ? key->tag() : Text();
}

void LineItemIdAccessors::setTag(Text value) {
    if (!itemId()) setItemId(std::make_shared<LineItemId>());
    itemId()->setTag(std::move(value));
}

}  // namespace kalvo
