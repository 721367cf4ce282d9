/*
 * Passes an effect's changes on to the figure: one container announces a new direction, the other
 * takes over the alpha of events its source dispatches. The latter listens from construction until
 * dispose, and a null source leaves it without registrations.
 */
#include "module/world2/avatar/view/BaseAvatarManipulationContainer.h"

#include <cmath>

#include "core/external/ExternalAvatarEvent.h"

namespace kalvo {

void AvatarManipulationProxyContainer::setAvatarDirection(Text direction) {
    if (direction == avatarDirection_) return;
    avatarDirection_ = std::move(direction);
    // Dispatched after the store, so a listener that reads avatarDirection gets the new value.
    dispatchEvent(std::make_shared<Event>(Text(AVATAR_DIRECTION_CHANGED)));
}

AvatarManipulationEventContainer::AvatarManipulationEventContainer(const DisplayObjectPtr& source,
                                                                   const std::vector<Text>& eventTypes) {
    if (!source) return;
    // The container owns these registrations and ends them in dispose.
    for (const Text& type : eventTypes)
        listening_.push_back(source->addEventListener(type, [this](Event& e) { onEvent(e); }));
}

void AvatarManipulationEventContainer::onEvent(Event& event) {
    const auto* carried = dynamic_cast<const ExternalAvatarEvent*>(&event);
    // An event without a usable alpha changes nothing.
    if (!carried || !std::isfinite(carried->alpha)) return;
    setAlpha(carried->alpha);
}

void AvatarManipulationEventContainer::dispose() {
    // The handlers capture this, so they must end before the container goes away.
    listening_.clear();
    BaseAvatarManipulationContainer::dispose();
}

}  // namespace kalvo
