#pragma once

#include <memory>
#include <string_view>

#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AbstractAvatarOrPetAction;
class AvatarMovementManager;
class BaseAvatarMC;
class IAvatarAction;
class WorldBaseAvatar;

// The view member "World2AvatarMediator" of an avatar's or pet's context, the part the user
// avatar and pet views share: it makes the clip, places it in the room, keeps its display data,
// position and visibility in step with the model and runs each new current action through its
// strategy.
class BaseAvatarMediator : public Mediator, public IWorld2LayerMediator {
public:
    static constexpr std::string_view NAME = "World2AvatarMediator";
    static constexpr const char* kAbstractCreateMC = "abstract method please implement createMC";
    // Half the front line of an avatar whose animation has not been measured yet.
    static constexpr double kUnmeasuredFrontHalfWidth = 10;

    // The strategy of an action by its type, or none for a type without one. The movement
    // manager is none in a room preview.
    static std::shared_ptr<AbstractAvatarOrPetAction> createStrategy(
        const std::shared_ptr<IAvatarAction>& action, const std::shared_ptr<WorldBaseAvatar>& avatar,
        const std::shared_ptr<AvatarMovementManager>& movementManager, const std::shared_ptr<BaseAvatarMC>& avatarMC,
        bool isOwnAvatar);

    // Called once by the room view with its content layer; subclasses extend it, calling this first.
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;
    // Subclasses extend it, calling this first; they let go of the strategy, the clip and the model.
    void dispose() override;

    const std::shared_ptr<WorldBaseAvatar>& avatar() const { return avatar_; }
    void setAvatar(std::shared_ptr<WorldBaseAvatar> avatar) { avatar_ = std::move(avatar); }
    const std::shared_ptr<BaseAvatarMC>& avatarMC() const { return avatarMC_; }
    // Also the member's view component, where seats find the sitter's clip.
    void setAvatarMC(std::shared_ptr<BaseAvatarMC> clip);
    const std::shared_ptr<AbstractAvatarOrPetAction>& currentActionStrategy() const { return currentActionStrategy_; }
    bool isOwnAvatar() const { return isOwnAvatar_; }
    // The room layer the clip was put into; a seat takes the clip and gives it back there.
    std::shared_ptr<platform::DisplayObjectContainer> contentLayer() const { return contentLayer_.lock(); }

protected:
    virtual void actionChange(Event* event = nullptr);
    virtual void screenPositionChanged(Event* event = nullptr);
    // Makes the clip and sets avatarMC; every concrete view replaces it.
    virtual void createMC();
    // Ends the current strategy, if any.
    void disposeStrategy();

    bool isOwnAvatar_ = false;
    std::shared_ptr<AbstractAvatarOrPetAction> currentActionStrategy_;

private:
    void findMovementManager();
    void applyDisplayData();
    // Hands the event to a handler that takes it by pointer.
    void relayEvent(void (BaseAvatarMediator::*handler)(Event*), Event& e);
    void applyVisibility();

    std::shared_ptr<WorldBaseAvatar> avatar_;
    std::shared_ptr<BaseAvatarMC> avatarMC_;
    std::shared_ptr<AvatarMovementManager> movementManager_;
    std::weak_ptr<platform::DisplayObjectContainer> contentLayer_;
    Subscription onDisplayData_;
    Subscription onActionChange_;
    Subscription onScreenPosition_;
    Subscription onHidden_;
};

}  // namespace kalvo
