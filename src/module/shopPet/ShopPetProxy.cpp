/*
 * Keeps the id of the pet being dressed and its two profiles, and reports a change with the old
 * and the new value, which the preview uses to follow the pet's name. Setting the same value again
 * reports nothing.
 */
#include "module/shopPet/ShopPetProxy.h"

#include "domain/profile/PetProfile.gen.h"

namespace kalvo {

ShopPetProxy::ShopPetProxy() {
    setResourceBundle(Text("shopPet"));
}

void ShopPetProxy::setPetProfileId(Text id) {
    if (id == petProfileId_) return;
    Value old(petProfileId_);
    petProfileId_ = std::move(id);
    changed("petProfileId", old, Value(petProfileId_));
}

void ShopPetProxy::setPetProfile(std::shared_ptr<PetProfile> profile) {
    // Compares pointers, not contents: a new object with equal data still counts as a change.
    if (profile == petProfile_) return;
    Value old(std::static_pointer_cast<Object>(petProfile_));
    petProfile_ = std::move(profile);
    changed("petProfile", old, Value(std::static_pointer_cast<Object>(petProfile_)));
}

void ShopPetProxy::setPetBaseProfile(std::shared_ptr<BasePetProfile> profile) {
    if (profile == petBaseProfile_) return;
    Value old(std::static_pointer_cast<Object>(petBaseProfile_));
    petBaseProfile_ = std::move(profile);
    // isPurchaseEnabled depends on this profile, so the condition is reported once the field holds
    // its new value.
    purchaseConditionChanged();
    changed("petBaseProfile", old, Value(std::static_pointer_cast<Object>(petBaseProfile_)));
}

bool ShopPetProxy::isPurchaseEnabled() const {
    return BaseShopAvatarProxy::isPurchaseEnabled() && petBaseProfile_ != nullptr;
}

}  // namespace kalvo
