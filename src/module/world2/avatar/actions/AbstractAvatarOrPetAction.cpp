#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"

#include "core/avatar/AvatarViewUtils.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/avatar/IActionQueueExecutor.h"

namespace kalvo {

AbstractAvatarOrPetAction::AbstractAvatarOrPetAction(std::shared_ptr<IAvatarAction> action,
                                                     std::shared_ptr<WorldBaseAvatar> avatar,
                                                     std::shared_ptr<AvatarMovementManager> movementManager,
                                                     std::shared_ptr<BaseAvatarMC> avatarMC, bool isOwnAvatar)
    : action_(std::move(action)),
      avatar_(std::move(avatar)),
      movementManager_(std::move(movementManager)),
      avatarMC_(std::move(avatarMC)),
      isOwnAvatar_(isOwnAvatar) {}

void AbstractAvatarOrPetAction::dispose() {
    disposed_ = true;
}

void AbstractAvatarOrPetAction::showAnimation(std::string_view file, std::string_view direction) {
    if (disposed_ || !avatar_) return;
    const uint32_t viewpoint = AvatarViewUtils::getViewpoint(direction);
    auto data = std::make_shared<ActionDisplayData>();
    data->setFile(Text(file));
    data->setDirection(Text(AvatarViewUtils::getRenderDirection(viewpoint)));
    data->setScaleX(AvatarViewUtils::getScaleX(viewpoint));
    avatar_->setActionDisplayData(std::move(data));
}

std::string_view AbstractAvatarOrPetAction::actionDirection() const {
    return "south";
}

void AbstractAvatarOrPetAction::playQueueOn() {
    if (disposed_) return;
    if (auto* queue = dynamic_cast<IActionQueueExecutor*>(avatar_.get())) queue->doActionQueue();
}

}  // namespace kalvo
