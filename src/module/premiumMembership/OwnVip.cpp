/*
 * Looks up the signed-on user's own profile in steps, each building on the one before and passing
 * a missing link on as null, down to a VIP status that always has a value.
 */
#include "module/premiumMembership/OwnVip.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"

namespace kalvo::premiumMembership {

std::shared_ptr<IMyProfileInfo> ownProfile() {
    auto users = Contexts::available(contexts::User);
    auto user = users ? users->as<IUserHost>().authUser() : nullptr;
    return user ? user->profile() : nullptr;
}

std::shared_ptr<IBaseProfileInfo> ownBaseProfile() {
    // The cast gives null both for no profile and for one without the extended interface.
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(ownProfile());
    // The compact profile may still be on its way: none until it is there.
    return extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
}

Text ownVipStatusValue() {
    auto base = ownBaseProfile();
    const auto& status = base ? base->vipStatus() : nullptr;
    // A profile still loading reads as no VIP, so a caller should not keep this result for good.
    if (!status || status->val().isNull()) return Text(VipStatus::NONE_VALUE);
    return status->val();
}

}  // namespace kalvo::premiumMembership
