#pragma once

#include <string_view>

namespace kalvo {

// Names that many contexts are told about but few answer: a call of one that reaches nobody is
// normal, so it prints no warning.
inline constexpr std::string_view kSilentCallNames[] = {
    "baseProfileUpdated", "avatarEntered", "avatarLeft", "onlineStatusUpdated", "topUpForIncentivation", "setCallInfos",
    // The user data's notice of a changed friendship, for whoever follows the friends.
    "friendshipStatusChange",
    // The heartbeat's notice after every beat, followed only where a roulette table stands.
    "updateOnlineStateCalled"};

bool isSilentCallName(std::string_view name);

}  // namespace kalvo
