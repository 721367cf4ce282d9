#pragma once

#include <cstdint>
#include <memory>

#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/value/Object.h"

namespace kalvo {

// One friend of the ask-friends list: the compact profile, the own friend list's entry (its
// online state), whether the server names the friend as having enough Helps, and whether the
// user chose to ask the friend.
class AskFriendInfo : public Object {
public:
    AskFriendInfo(std::shared_ptr<IBaseProfileInfo> profile, std::shared_ptr<SocialNetworkFriendInfo> entry)
        : baseProfileInfo_(std::move(profile)), socialNetworkInfo_(std::move(entry)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IBaseProfileInfo>& baseProfileInfo() const { return baseProfileInfo_; }
    const std::shared_ptr<SocialNetworkFriendInfo>& socialNetworkInfo() const { return socialNetworkInfo_; }
    uint32_t profileId() const { return baseProfileInfo_ ? baseProfileInfo_->profileId() : 0; }
    bool isOnline() const { return socialNetworkInfo_ && socialNetworkInfo_->isOnline(); }

    bool isHelpful = false;
    bool selected = false;

private:
    std::shared_ptr<IBaseProfileInfo> baseProfileInfo_;
    std::shared_ptr<SocialNetworkFriendInfo> socialNetworkInfo_;
};

// A friend in the HELP cool-down: shown locked, never selected.
class AskCooldownFriendInfo : public AskFriendInfo {
public:
    using AskFriendInfo::AskFriendInfo;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
