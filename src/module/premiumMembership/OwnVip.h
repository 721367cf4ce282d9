#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {
class IMyProfileInfo;
class IBaseProfileInfo;
}  // namespace kalvo

namespace kalvo::premiumMembership {

// The signed-on user's profile as "com.kalvo::User" holds it now; null without one.
std::shared_ptr<IMyProfileInfo> ownProfile();
// The own compact profile, which announces "isVipChanged"; null while there is none.
std::shared_ptr<IBaseProfileInfo> ownBaseProfile();
// The value of the own VIP status now ("NONE", "VIP", "GOLD_VIP", "HIDDEN", "HIDDEN_GOLD"); "NONE"
// when no status is known.
Text ownVipStatusValue();

}  // namespace kalvo::premiumMembership
