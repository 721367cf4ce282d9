#include "module/world2/avatar/actions/AvatarActionStrategies.h"

namespace kalvo {

std::shared_ptr<AbstractAvatarOrPetAction> AvatarActionStrategies::create(const std::shared_ptr<IAvatarAction>&,
                                                                          const std::shared_ptr<WorldBaseAvatar>&,
                                                                          const std::shared_ptr<AvatarMovementManager>&,
                                                                          const std::shared_ptr<BaseAvatarMC>&, bool) {
    return nullptr;
}

}  // namespace kalvo
