#pragma once

#include <cstdint>
#include <memory>

#include "domain/room/Avatars.gen.h"
#include "module/world2/avatar/AvatarModel.h"

namespace kalvo {

// A pet present in a room, and the member "Model" of the pet's context: it plays the lists of
// actions the room relays and sends the lists this client makes for the pet.
class World2PetAvatarImplImpl : public AvatarModel<World2PetAvatar> {
public:
    World2PetAvatarImplImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    // Sent as the signed-on user; the pet is awake again (ttw 0) whether or not anything was sent.
    void setOwnActionQueue(const std::shared_ptr<ArrayCollection>& actions) override;

    // The owner's profile id, the number before the first "-" of profileId; set by initialize.
    int32_t owner() const { return owner_; }
    // The signed-on user's profile id, the sender of the pet's messages: read once, on first use
    // (0 until then, and while no user is signed on).
    int32_t authUserId();

private:
    int32_t owner_ = 0;
    int32_t authUserId_ = 0;
};

}  // namespace kalvo
