/*
 * Describes the concrete state icon to the class-info system, under the alias of its base class
 * and with a factory that makes default-constructed instances.
 */
#include "module/world2/persistence/HLOStateIconImpl.h"

namespace kalvo {

const ClassInfo& HLOStateIconImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::HLOStateIconImpl",
        .alias = HLOStateIcon::ALIAS,
        .base = &HLOStateIcon::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<HLOStateIconImpl>()); },
    });
    return info;
}

}  // namespace kalvo
