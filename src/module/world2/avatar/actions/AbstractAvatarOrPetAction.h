#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Text.h"

namespace kalvo {

class AvatarMovementManager;
class BaseAvatarMC;
class IAvatarAction;
class WorldBaseAvatar;

// Marks a strategy that holds its avatar's queue until it lets the queue go on itself (a walk
// until it arrives, an animation until it has played).
class IAvatarClientDurableAction {
public:
    virtual ~IAvatarClientDurableAction() = default;
};

// What runs one current action of an avatar or pet: it shows the action's animation through the
// model's display data and, when the action holds the queue, plays the queue on once it is done.
// Made with std::make_shared by the avatar's view member, which disposes it when the current
// action changes. The movement manager is none in a room preview.
class AbstractAvatarOrPetAction : public std::enable_shared_from_this<AbstractAvatarOrPetAction> {
public:
    AbstractAvatarOrPetAction(std::shared_ptr<IAvatarAction> action, std::shared_ptr<WorldBaseAvatar> avatar,
                              std::shared_ptr<AvatarMovementManager> movementManager,
                              std::shared_ptr<BaseAvatarMC> avatarMC, bool isOwnAvatar);
    virtual ~AbstractAvatarOrPetAction() = default;
    AbstractAvatarOrPetAction(const AbstractAvatarOrPetAction&) = delete;
    AbstractAvatarOrPetAction& operator=(const AbstractAvatarOrPetAction&) = delete;

    virtual void execute() = 0;
    // Ends the strategy: it no longer touches its avatar, and never plays the queue on.
    virtual void dispose();

    const std::shared_ptr<IAvatarAction>& action() const { return action_; }
    bool isOwnAvatar() const { return isOwnAvatar_; }
    bool disposed() const { return disposed_; }
    // The name of the strategy's class, for logs and tests.
    virtual std::string_view kind() const = 0;

protected:
    const std::shared_ptr<WorldBaseAvatar>& avatar() const { return avatar_; }
    const std::shared_ptr<AvatarMovementManager>& movementManager() const { return movementManager_; }
    const std::shared_ptr<BaseAvatarMC>& avatarMC() const { return avatarMC_; }

    // The animation a model of the kind shows for the one an action asks for (see the .cpp).
    static std::string_view drawnAnimation(std::string_view wanted, bool pet);
    // Shows an animation facing a viewpoint (0 north-west, clockwise to 7 west) by the model's
    // display data: the drawn direction and the mirroring come from the viewpoint.
    void showAnimation(std::string_view file, uint32_t viewpoint);
    // The viewpoint the action's facing (its attitude's roll, 0 east) points to; south without one.
    uint32_t actionViewpoint() const;
    // The client clock in milliseconds.
    static double now();
    // Has the movement manager step the clip's frames from now on, until the strategy ends.
    void stepClip();
    // Sets the avatar's screen position to the action's position, when it has one.
    void placeAtAction();
    // Lets the avatar's queue play on, unless the strategy was disposed meanwhile.
    void playQueueOn();

private:
    std::shared_ptr<IAvatarAction> action_;
    std::shared_ptr<WorldBaseAvatar> avatar_;
    std::shared_ptr<AvatarMovementManager> movementManager_;
    std::shared_ptr<BaseAvatarMC> avatarMC_;
    bool isOwnAvatar_ = false;
    bool disposed_ = false;
    bool steppingClip_ = false;
};

}  // namespace kalvo
