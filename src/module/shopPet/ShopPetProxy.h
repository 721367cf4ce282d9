#pragma once

#include <memory>

#include "framework/avatarShop/model/BaseShopAvatarProxy.h"

namespace kalvo {

class BasePetProfile;
class PetProfile;

// The model of the pet shop "com.kalvo::PetShop": beside the shared fields, the pet being dressed,
// its full profile (its kind and the room that holds it) and its compact profile (its name and
// its current look). Buying stays off until the compact profile is there: the stored look needs it.
class ShopPetProxy : public BaseShopAvatarProxy {
public:
    ShopPetProxy();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& petProfileId() const { return petProfileId_; }
    void setPetProfileId(Text id);
    const std::shared_ptr<PetProfile>& petProfile() const { return petProfile_; }
    void setPetProfile(std::shared_ptr<PetProfile> profile);
    const std::shared_ptr<BasePetProfile>& petBaseProfile() const { return petBaseProfile_; }
    void setPetBaseProfile(std::shared_ptr<BasePetProfile> profile);

    bool isPurchaseEnabled() const override;

private:
    Text petProfileId_;
    std::shared_ptr<PetProfile> petProfile_;
    std::shared_ptr<BasePetProfile> petBaseProfile_;
};

}  // namespace kalvo
