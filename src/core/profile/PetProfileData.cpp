/*
 * Binds a pet's two records to the lazy read of the base class. A first read asks ProfileHost by
 * profileId_; if the record is pending, the answer comes back later through the setter, which
 * stores it and raises the change event.
 */
#include "core/profile/PetProfileData.h"

#include "core/profile/ProfileHost.h"
#include "domain/profile/PetProfile.gen.h"
#include "platform/events/Event.h"

namespace kalvo {

PetProfileData::PetProfileData(Text petId) : profileId_(std::move(petId)) {}

std::shared_ptr<BasePetProfile> PetProfileData::baseProfileInfo() {
    // A record the cache already holds is stored directly by lazyRead, without the setter and so
    // without an event.
    return lazyRead<PetProfileData, BasePetProfile>(
        &PetProfileData::baseProfileInfo_, [this] { return ProfileHost::getInstance()->getBasePetProfile(profileId_); },
        &PetProfileData::setBaseProfileInfo);
}

std::shared_ptr<PetProfile> PetProfileData::profileInfo() {
    return lazyRead<PetProfileData, PetProfile>(
        &PetProfileData::profileInfo_, [this] { return ProfileHost::getInstance()->getPetProfile(profileId_); },
        &PetProfileData::setProfileInfo);
}

void PetProfileData::setBaseProfileInfo(std::shared_ptr<BasePetProfile> value) {
    requireWaiting(baseProfileInfo_, "use updateBaseProfileInfo method in profileHost to update the baseProfileInfo");
    baseProfileInfo_.value = std::move(value);
    // Raised after the value is stored, so a listener that reads the record again gets the new
    // one.
    dispatchEvent(std::make_shared<Event>(Text(BASE_PROFILE_INFO_CHANGED)));
}

void PetProfileData::setProfileInfo(std::shared_ptr<PetProfile> value) {
    requireWaiting(profileInfo_, "use updatePetProfile method in profileHost to update the profileInfo");
    profileInfo_.value = std::move(value);
    dispatchEvent(std::make_shared<Event>(Text(PROFILE_INFO_CHANGED)));
}

}  // namespace kalvo
