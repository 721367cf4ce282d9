#pragma once

#include <memory>

#include "module/world2/avatar/actions/AbstractAvatarOrPetAction.h"

namespace kalvo {

// The strategy table: which strategy runs an action, by the text of its type.
class AvatarActionStrategies {
public:
    AvatarActionStrategies() = delete;

    // None for a type without a strategy (or an action without a type).
    static std::shared_ptr<AbstractAvatarOrPetAction> create(const std::shared_ptr<IAvatarAction>& action,
                                                             const std::shared_ptr<WorldBaseAvatar>& avatar,
                                                             const std::shared_ptr<AvatarMovementManager>& manager,
                                                             const std::shared_ptr<BaseAvatarMC>& avatarMC,
                                                             bool isOwnAvatar);
};

}  // namespace kalvo
