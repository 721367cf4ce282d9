/*
 * Copies the type and the alpha, so an unassigned NaN stays NaN.
 */
#include "core/external/ExternalAvatarEvent.h"

namespace kalvo {

EventPtr ExternalAvatarEvent::clone() const {
    auto copy = std::make_shared<ExternalAvatarEvent>(type());
    copy->alpha = alpha;
    return copy;
}

}  // namespace kalvo
