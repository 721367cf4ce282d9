#pragma once

#include <memory>
#include <string_view>

#include "core/profile/ProfileBundle.h"

namespace kalvo {

class BasePetProfile;
class PetProfile;

// The observable bundle of one pet, handed out by the profile cache, one per pet id (the
// owner's profile id, "-" and the pet's line item id). Its records are fetched from the cache
// on first read, as for a user's bundle.
class PetProfileData : public ProfileBundle {
public:
    static constexpr std::string_view BASE_PROFILE_INFO_CHANGED = "baseProfileInfoChanged";
    static constexpr std::string_view PROFILE_INFO_CHANGED = "profileInfoChanged";

    explicit PetProfileData(Text petId);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& profileId() const { return profileId_; }

    // The lazy reads: null while the cache fetches the record.
    std::shared_ptr<BasePetProfile> baseProfileInfo();
    std::shared_ptr<PetProfile> profileInfo();
    // Accepted only while the record is waiting for the cache; otherwise an Error.
    void setBaseProfileInfo(std::shared_ptr<BasePetProfile> value);
    void setProfileInfo(std::shared_ptr<PetProfile> value);

private:
    Text profileId_;
    Record<BasePetProfile> baseProfileInfo_;
    Record<PetProfile> profileInfo_;
};

}  // namespace kalvo
