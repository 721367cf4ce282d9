/*
 * Passes the identity on to Adopter, keeps the SKU, and sets the flag hideOnIOSIfNeeded tests.
 */
#include "core/adapter/IOSAdopter.h"

namespace kalvo {

IOSAdopter::IOSAdopter(Text uid, ClipLoaderInfoPtr loaderInfo, Text objectUri, Text sku)
    : Adopter(std::move(uid), std::move(loaderInfo), std::move(objectUri)), sku_(std::move(sku)) {
    hideOnIos = true;
}

}  // namespace kalvo
