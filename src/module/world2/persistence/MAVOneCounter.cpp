/*
 * Names the product attributes that a MAVOneCounter object takes, four as whole numbers and two as
 * flags, and leaves the copying to ProductAttributeCopy, as the other counter kinds do.
 */
#include "module/world2/persistence/MAVOneCounter.h"

#include "module/world2/persistence/ProductAttributeCopy.h"

namespace kalvo {

void MAVOneCounter::applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                           const std::shared_ptr<Object>& attributes) {
    static const ProductAttributeCopy::Rules rules{
        .wholeNumbers = {"price", "mavCompletionFPs", "mavCounterMaxVal", "mavAccelCost"},
        .flags = {"mavAllowVirality", "actionTextEditAllow"}};
    ProductAttributeCopy::apply(persistable, attributes, rules);
}

}  // namespace kalvo
