#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/value/Text.h"

namespace kalvo {

class CallProxy;
class IUserData;
class PetProfile;
namespace platform {
class IResponder;
}

// What the pet window's card and food shop reach beyond themselves. The window's mediator answers
// it, so the views look up no context; without a host the card's links and the shop do nothing.
class IPetCardHost {
public:
    virtual ~IPetCardHost() = default;
    // The profile cache (the owner's and the user's base profiles) and the signed-on user; null
    // while they are not there.
    virtual std::shared_ptr<CallProxy> profileCache() = 0;
    virtual std::shared_ptr<IUserData> authUser() = 0;
    // Strokes the pet; false when nothing was sent.
    virtual bool strokePet(const platform::Text& petId, std::shared_ptr<platform::IResponder> responder) = 0;
    virtual void openPetShop(const platform::Text& petId) = 0;
    virtual void openPetGiftShop(std::shared_ptr<PetProfile> pet) = 0;
    virtual void showProfile(int32_t profileId) = 0;
    // Calls `use` with the shop factory once its context is there.
    virtual void withShopFactory(std::function<void(std::shared_ptr<CallProxy>)> use) = 0;
};

}  // namespace kalvo
