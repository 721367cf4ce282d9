#include "module/world2/persistence/HLO.h"

#include "module/world2/persistence/ProductAttributeCopy.h"

namespace kalvo {

void HLO::applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                 const std::shared_ptr<Object>& attributes) {
    static const ProductAttributeCopy::Rules rules{.title = true};
    ProductAttributeCopy::apply(persistable, attributes, rules);
}

}  // namespace kalvo
