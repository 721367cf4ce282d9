/*
 * Copies a focus event, including its link to the other object.
 */
#include "platform/display/FocusEvent.h"

namespace kalvo::platform {

std::shared_ptr<Event> FocusEvent::clone() const {
    auto e = std::make_shared<FocusEvent>(type());
    e->relatedObject = relatedObject;
    return e;
}

}  // namespace kalvo::platform
