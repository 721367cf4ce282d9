/*
 * Plays a pet's action queue and sends its own lists under the signed-on user's id, while the
 * owner's id is read from the pet's profile id.
 */
#include "module/world2/avatar/World2PetAvatarImplImpl.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

void World2PetAvatarImplImpl::initialize() {
    doActionQueue();
    const std::string_view id = profileId().view();
    // "123-4" gives 123; without a "-" the whole text is converted.
    owner_ = platform::toInt32(Value(Text(id.substr(0, id.find('-')))));
}

void World2PetAvatarImplImpl::dispose() {
    clearActions();
}

int32_t World2PetAvatarImplImpl::authUserId() {
    // 0 stands for not yet known, so a lookup that found no user is repeated on the next call.
    if (authUserId_ != 0) return authUserId_;
    if (auto user = Contexts::available(contexts::User))
        if (auto signedOn = user->as<IUserHost>().authUser()) authUserId_ = signedOn->profileId();
    return authUserId_;
}

void World2PetAvatarImplImpl::setOwnActionQueue(const std::shared_ptr<ArrayCollection>& actions) {
    sendOwnActionQueue(actions, authUserId());
}

}  // namespace kalvo
