#include "domain/catalogue/PetFoodImpl.h"

namespace kalvo {

const ClassInfo& PetFoodImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::PetFoodImpl",
        .alias = PetFood::ALIAS,
        .base = &PetFood::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<PetFoodImpl>()); },
    });
    return info;
}

}  // namespace kalvo
