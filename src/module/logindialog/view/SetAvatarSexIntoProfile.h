#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class IMyProfileInfo;

// Corrects the own profile's avatar sex from the avatar configuration the user selected, once
// it is loaded; until then the sex derived from the profile stands. Holds the profile only
// until the answer.
class SetAvatarSexIntoProfile {
public:
    explicit SetAvatarSexIntoProfile(std::shared_ptr<IMyProfileInfo> profile) : profile_(std::move(profile)) {}

    // The configuration's sex when it is set; else MALE for a male profile and FEMALE for any other.
    void avatarConfigComplete(const Value& event);
    void avatarConfigFault(const Value& event);

private:
    std::shared_ptr<IMyProfileInfo> profile_;
};

}  // namespace kalvo
