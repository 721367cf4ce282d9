/*
 * Builds the scroll event and copies it: clone() passes the four stored values to the constructor,
 * and state held by the base Event is not carried over.
 */
#include "platform/ui/containers/ScrollEvent.h"

namespace kalvo::platform {

ScrollEvent::ScrollEvent(Text detail, Text direction, double position, double delta)
    : Event(Text(SCROLL)),
      detail_(std::move(detail)),
      direction_(std::move(direction)),
      position_(position),
      delta_(delta) {}

std::shared_ptr<Event> ScrollEvent::clone() const {
    return std::make_shared<ScrollEvent>(detail_, direction_, position_, delta_);
}

}  // namespace kalvo::platform
