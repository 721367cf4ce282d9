/*
 * Names the attributes that a OneCounter object takes from its product, counterMaxValue as a whole
 * number and actionTextEditAllow as a flag, and hands them to ProductAttributeCopy.
 */
#include "module/world2/persistence/OneCounter.h"

#include "module/world2/persistence/ProductAttributeCopy.h"

namespace kalvo {

void OneCounter::applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                        const std::shared_ptr<Object>& attributes) {
    static const ProductAttributeCopy::Rules rules{.wholeNumbers = {"counterMaxValue"},
                                                   .flags = {"actionTextEditAllow"}};
    ProductAttributeCopy::apply(persistable, attributes, rules);
}

}  // namespace kalvo
