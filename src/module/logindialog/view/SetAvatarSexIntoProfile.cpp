/*
 * Gives a waiting profile its avatar sex once the avatar configuration is answered, falling back
 * on the profile's own sex; a fault drops the profile unchanged.
 */
#include "module/logindialog/view/SetAvatarSexIntoProfile.h"

#include "domain/catalogue/Appearance.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/support/WireEnum.h"
#include "module/logindialog/controller/SessionStartSupport.h"

namespace kalvo {

void SetAvatarSexIntoProfile::avatarConfigComplete(const Value& event) {
    // Moving the pointer out lets one answer act once; a repeated one finds null and does nothing.
    auto profile = std::move(profile_);
    if (!profile) return;
    auto config = resultOf(event).as<AvatarConfig>();
    auto sex = config ? config->sex() : nullptr;
    if (sex && !sex->val().isNull() && sex->val() != WireEnum::UNSET) {
        profile->setAvatarSex(sex);
        return;
    }
    // Anything but male, a missing sex included, becomes female.
    const bool male = profile->sex() && profile->sex()->val() == Sex::MALE_VALUE;
    profile->setAvatarSex(male ? AvatarSex::MALE : AvatarSex::FEMALE);
}

void SetAvatarSexIntoProfile::avatarConfigFault(const Value&) {
    profile_.reset();
}

}  // namespace kalvo
