/*
 * Validates each direction before storing it, so avatarDirection() gives one of the eight names.
 * The constructor stores the first direction without calling the handler.
 */
#include "core/external/AvatarPictureProxy.h"

#include "core/external/ExternalAvatarDirection.h"

namespace kalvo {

AvatarPictureProxy::AvatarPictureProxy(SpritePtr wrapper, double width, double height, const Value& direction,
                                       DirectionHandler onDirection)
    : wrapper_(std::move(wrapper)),
      width_(width),
      height_(height),
      direction_(ExternalAvatarDirection::validate(direction)),
      onDirection_(std::move(onDirection)) {}

void AvatarPictureProxy::setAvatarDirection(const Value& direction) {
    direction_ = ExternalAvatarDirection::validate(direction);
    // After detach() the handler is empty: the direction is still stored, but no host hears of it.
    if (onDirection_) onDirection_(direction_);
}

}  // namespace kalvo
