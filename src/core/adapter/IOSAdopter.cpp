#include "core/adapter/IOSAdopter.h"

namespace kalvo {

IOSAdopter::IOSAdopter(Text uid, ClipLoaderInfoPtr loaderInfo, Text objectUri, Text sku)
    : Adopter(std::move(uid), std::move(loaderInfo), std::move(objectUri)), sku_(std::move(sku)) {
    hideOnIos = true;
}

const ClassInfo& IOSAdopter::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.adapter::IOSAdopter", .base = &Adopter::classInfoStatic()});
    return info;
}

}  // namespace kalvo
