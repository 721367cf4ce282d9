#include "module/world2/room/InventoryInfoImpl.h"

namespace kalvo {

const ClassInfo& InventoryInfoImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::InventoryInfoImpl",
        .alias = InventoryInfo::ALIAS,
        .base = &InventoryInfo::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<InventoryInfoImpl>()); },
    });
    return info;
}

}  // namespace kalvo
