/*
 * Names the attributes that a TwoCounters object takes from its product, a whole-number maximum
 * for each of the two counters and one flag, and hands them to ProductAttributeCopy.
 */
#include "module/world2/persistence/TwoCounters.h"

#include "module/world2/persistence/ProductAttributeCopy.h"

namespace kalvo {

void TwoCounters::applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                         const std::shared_ptr<Object>& attributes) {
    static const ProductAttributeCopy::Rules rules{.wholeNumbers = {"counter1MaxValue", "counter2MaxValue"},
                                                   .flags = {"actionTextEditAllow"}};
    ProductAttributeCopy::apply(persistable, attributes, rules);
}

}  // namespace kalvo
